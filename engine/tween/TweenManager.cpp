#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/TweenPlayback.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

namespace {
// Generations start from a process-wide counter, so a handle kept from an earlier Runtime (tests
// make many) can never name a record of a later one.
uint32_t g_nextFirstGeneration = 1;

uint32_t NextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }
}  // namespace

TweenManager::TweenManager() {
  chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
  keys_.resize(kChunkSize);
  free_.reserve(kChunkSize);
  active_.reserve(kChunkSize);
  pendingFree_.reserve(64);
  spareTimelines_.reserve(32);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() { return Runtime::Current().Require<TweenManager>(); }

uint32_t TweenManager::Create(TweenKind kind, float duration, const Object* target) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (slotCount_ == chunks_.size() * kChunkSize) {
      chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
      keys_.resize(chunks_.size() * kChunkSize);
    }
    slot = slotCount_++;
    At(slot).generation = g_nextFirstGeneration;
    g_nextFirstGeneration = NextGeneration(g_nextFirstGeneration + 0x10000);
  }
  TweenRecord& r = At(slot);
  r.inUse = true;
  r.kind = kind;
  if (kind == TweenKind::Sequence && !spareTimelines_.empty()) {
    r.items = std::move(spareTimelines_.back());
    spareTimelines_.pop_back();
  }
  r.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
  r.createdFrame = Runtime::Current().time().frameCount;
  keys_[slot] = MatchKeys{kNoKey, kNoKey};
  if (target) {
    r.targetSlot = target->RegistrySlot();
    r.targetGeneration = target->RegistryGeneration();
    r.targetInstance = target->GetInstanceID();
    if (r.targetInstance != 0) keys_[slot].target = r.targetInstance;
  }
  active_.push_back(slot);
  return slot;
}

void TweenManager::SetId(uint32_t slot, bool hasId, int64_t id) {
  TweenRecord& r = At(slot);
  r.hasId = hasId;
  r.id = hasId ? id : 0;
  keys_[slot].id = hasId ? id : kNoKey;
}

TweenRecord* TweenManager::Find(uint32_t slot, uint32_t generation) {
  if (generation == 0 || slot >= slotCount_) return nullptr;
  TweenRecord& r = At(slot);
  if (!r.inUse || r.Stopped() || r.generation != generation) return nullptr;
  return &r;
}

void TweenManager::AdvanceTweens() {
  const TimeState& t = Runtime::Current().time();
  Advance(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

double TweenManager::NextElapsed(const TweenRecord& r, float scaledDelta, float unscaledDelta, int frame) {
  const double dt = r.createdFrame == frame ? 0.0 : double(r.unscaled ? unscaledDelta : scaledDelta);
  return std::min(r.elapsed + dt, r.FullDuration());
}

// Several turns of one transform in a row (a look-at issued every frame, each playing on for a
// while) each write its rotation; only the last write stays. Record `index`'s write is in vain when
// the next record that plays this frame writes the same transform's rotation before any code can
// read it: the records in between only wait for their delay (or are paused, stopped or nested),
// and neither record has callbacks. That next record has started, so it reads nothing of the target,
// and its write marks the transform changed at the very moment the skipped one would have; both
// write in the same space, so the parent's world values are worked out at the same moment too.
// Targets of a derived kind (UI rectangles) react to every write and are always written.
bool TweenManager::RotationOverwritten(const TweenRecord& r, size_t index, float scaledDelta, float unscaledDelta,
                                       int frame) const {
  constexpr size_t kLookAhead = 8;  // a long run of waiting records is not searched to its end
  static_assert(unsigned(TweenKind::Float) < 32, "kinds as bits of a word");
  constexpr auto bit = [](TweenKind k) { return 1u << unsigned(k); };
  constexpr uint32_t kWorldTurns = bit(TweenKind::Rotation) | bit(TweenKind::LookAt);
  constexpr uint32_t kLocalTurns =
      bit(TweenKind::LocalRotation) | bit(TweenKind::PunchRotation) | bit(TweenKind::ShakeRotation);
  const size_t end = std::min(active_.size(), index + 1 + kLookAhead);
  for (size_t j = index + 1; j < end; ++j) {
    const TweenRecord& q = chunks_[active_[j] >> kChunkBits][active_[j] & kChunkMask];
    if (q.killed || q.isChild || !q.playing) continue;
    const bool turnsTheSame = q.started && q.targetSlot == r.targetSlot && q.targetGeneration == r.targetGeneration &&
                              q.callbacks == 0 && !q.hasLink &&
                              ((r.IsLocalRotation() ? kLocalTurns : kWorldTurns) & bit(q.kind)) != 0;  // writes as r does
    // Another started record plays now (one standing still with time is taken as playing).
    if (q.started && !turnsTheSame) return false;
    const double next = NextElapsed(q, scaledDelta, unscaledDelta, frame);
    if (turnsTheSame) {
      if (next != q.elapsed) return true;
    } else if (next >= double(q.delay)) {
      return false;  // starts now: it may read the target
    }
  }
  return false;
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta, int frame) {
  Busy busy(*this);
  for (size_t i = 0; i < active_.size(); ++i) {  // callbacks may append: re-read the size
    const uint32_t slot = active_[i];
    TweenRecord& r = At(slot);
    if (r.killed || r.isChild || !r.playing) continue;
    Object* target;
    if (!Resolve(r, target)) {
      MarkKilled(slot);  // its target is gone: stop without a word
      continue;
    }
    const double next = NextElapsed(r, scaledDelta, unscaledDelta, frame);
    if (r.started) {
      if (next == r.elapsed) continue;  // time stands still (time scale 0)
    } else if (next < double(r.delay)) {
      r.elapsed = next;  // waits for its delay: nothing else to do
      continue;
    }
    // plainTransform: a rotation that started on a plain Transform
    if (r.plainTransform && r.callbacks == 0 && r.started && RotationOverwritten(r, i, scaledDelta, unscaledDelta, frame))
      TweenPlayback::MoveClock(r, next);
    else
      TweenPlayback::Evaluate(*this, slot, next, target);
    if (r.completed && !r.killed) MarkKilled(slot);
  }
}

void TweenManager::Kill(uint32_t slot, bool complete) {
  TweenRecord& r = At(slot);
  if (!r.inUse || r.Stopped()) return;
  {
    Busy busy(*this);
    Object* target;
    if (complete && !r.IsEndless() && !r.completed && !r.isChild && Resolve(r, target))
      TweenPlayback::Evaluate(*this, slot, r.FullDuration(), target);
    if (!r.Stopped()) MarkKilled(slot);
  }
}

void TweenManager::Complete(uint32_t slot) {
  TweenRecord& r = At(slot);
  if (!r.inUse || r.killed || r.IsEndless() || r.isChild) return;
  Kill(slot, true);
}

void TweenManager::Goto(uint32_t slot, float seconds, bool andPlay) {
  TweenRecord& r = At(slot);
  if (!r.inUse || r.killed || r.isChild) return;
  Busy busy(*this);
  const double to = std::min(double(r.delay) + std::max(0.0, double(seconds)), r.FullDuration());
  if (Object* target; Resolve(r, target)) TweenPlayback::Evaluate(*this, slot, to, target);
  if (r.killed) return;
  r.playing = andPlay;
  if (r.completed) MarkKilled(slot);
}

bool TweenManager::Matches(const TweenRecord& r, int64_t key, bool matchTargets) const {
  if (!r.inUse || r.killed || r.isChild) return false;
  if (r.hasId && r.id == key) return true;
  return matchTargets && r.targetInstance != 0 && int64_t(r.targetInstance) == key;
}

int TweenManager::KillMatching(int64_t key, bool matchTargets, bool complete) {
  Busy busy(*this);
  int count = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const uint32_t slot = active_[i];
    if (!MayMatch(slot, key, matchTargets) || !Matches(At(slot), key, matchTargets)) continue;
    Kill(slot, complete);
    ++count;
  }
  return count;
}

bool TweenManager::IsTweeningMatching(int64_t key, bool matchTargets) const {
  for (uint32_t slot : active_) {
    if (!MayMatch(slot, key, matchTargets)) continue;
    const TweenRecord& r = chunks_[slot >> kChunkBits][slot & kChunkMask];
    if (Matches(r, key, matchTargets) && TargetAlive(r)) return true;
  }
  return false;
}

int TweenManager::KillAll(bool complete) {
  Busy busy(*this);
  int count = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const uint32_t slot = active_[i];
    const TweenRecord& r = At(slot);
    if (!r.inUse || r.killed || r.isChild) continue;
    Kill(slot, complete);
    ++count;
  }
  return count;
}

int TweenManager::ActiveCount() const {
  int count = 0;
  for (uint32_t slot : active_) {
    const TweenRecord& r = chunks_[slot >> kChunkBits][slot & kChunkMask];
    if (r.inUse && !r.killed && !r.isChild) ++count;
  }
  return count;
}

void TweenManager::MarkKilled(uint32_t slot) {
  TweenRecord& r = At(slot);
  if (r.Stopped()) return;
  if (r.isChild) {
    // Its sequence's timeline still names this slot: stop it there, free it with the sequence.
    r.dropped = true;
    r.generation = NextGeneration(r.generation);
    return;
  }
  Discard(slot);
}

void TweenManager::Discard(uint32_t slot) {
  TweenRecord& r = At(slot);
  if (r.killed) return;
  r.killed = true;
  if (!r.dropped) r.generation = NextGeneration(r.generation);  // every handle to it reads as dead now
  pendingFree_.push_back(slot);
  if (r.kind == TweenKind::Sequence)
    for (const SequenceItem& item : r.items)
      if (item.child != kNoTweenSlot) Discard(item.child);
}

void TweenManager::Adopt(uint32_t child, uint32_t parent) {
  TweenRecord& c = At(child);
  c.isChild = true;
  c.parent = parent;
  adopted_ = true;
}

void TweenManager::Flush() {
  // Only a kill or an adoption takes a record off the list: a steady frame skips the pass.
  if (pendingFree_.empty() && !adopted_) return;
  adopted_ = false;
  std::erase_if(active_, [this](uint32_t slot) {
    const TweenRecord& r = At(slot);
    return r.killed || r.isChild;
  });
  // Releasing a record runs the destructors of its callbacks' captures, which may call back
  // into tweens: take the list first.
  while (!pendingFree_.empty()) {
    const uint32_t slot = pendingFree_.back();
    pendingFree_.pop_back();
    Release(slot);
  }
}

namespace {
template <class F>
void Drop(F& function) {
  if (function) function = nullptr;  // most records hold none: spare the assignment
}
}  // namespace

void TweenManager::Release(uint32_t slot) {
  TweenRecord& r = At(slot);
  const uint32_t generation = r.generation;
  if (r.items.capacity() > 0) {
    r.items.clear();
    spareTimelines_.push_back(std::move(r.items));  // the next sequence reuses its memory
  }
  static_cast<TweenValues&>(r) = TweenValues{};
  r.generation = generation;
  r.materialLife.reset();
  Drop(r.getter);
  Drop(r.setter);
  Drop(r.action);
  Drop(r.onStart);
  Drop(r.onUpdate);
  Drop(r.onStepComplete);
  Drop(r.onComplete);
  free_.push_back(slot);
}

void TweenManager::Shutdown() {
  Busy busy(*this);
  for (uint32_t slot = 0; slot < slotCount_; ++slot)
    if (At(slot).inUse) MarkKilled(slot);
}

}  // namespace engine
