/*
 * Carries out what a tween handle is asked by finding the record behind its slot and generation
 * and reading or changing it there. The factories take a record from the current TweenManager and
 * fill in what to animate; the manager advances it later, so options chained onto the factory call
 * are in place before the first advance. Handle calls go through Record() or LiveManager(), which
 * give null for a dead handle, before they use the slot. Plain settings are written straight to
 * the record, while ending, seeking and identifiers go through the manager, which keeps lists and
 * keys of its own.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

// ---- making records ----

Tween TweenFactory::Make(TweenKind kind, const Object* target, float duration, TweenRecord*& record) {
  // Stays null when there is no target, so callers must test it before filling in the record.
  // Otherwise the pointer survives the making of further tweens: the manager grows by whole chunks
  // and does not move existing records.
  record = nullptr;
  if (!target) {
    Log::Warning("Tween: no target object; nothing is animated");
    return Tween();
  }
  TweenManager& m = TweenManager::Current();
  const uint32_t slot = m.Create(kind, duration, target);
  record = &m.At(slot);
  return Tween(slot, record->generation);
}

Tween TweenFactory::Make(TweenKind kind, float duration, TweenRecord*& record) {
  TweenManager& m = TweenManager::Current();
  const uint32_t slot = m.Create(kind, duration, nullptr);
  record = &m.At(slot);
  return Tween(slot, record->generation);
}

// ---- handle state ----

TweenManager* TweenHandle::LiveManager() const {
  // A handle may outlive its Runtime, so the manager is looked up only while there is one.
  if (generation_ == 0 || !Runtime::HasCurrent()) return nullptr;
  TweenManager* m = Runtime::Current().Module<TweenManager>();
  return m && m->Find(slot_, generation_) ? m : nullptr;
}

TweenRecord* TweenHandle::Record() const {
  TweenManager* m = LiveManager();
  return m ? &m->At(slot_) : nullptr;
}

bool TweenHandle::IsActive() const { return Record() != nullptr; }

bool TweenHandle::IsPlaying() const {
  const TweenRecord* r = Record();
  return r && r->playing;
}

float TweenHandle::Elapsed() const {
  const TweenRecord* r = Record();
  // The record's clock includes the delay: with a delay of 0.5, a clock of 0.3 reads as 0 and one
  // of 2.0 as 1.5.
  return r ? float(std::max(0.0, r->elapsed - double(r->delay))) : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
  const TweenRecord* r = Record();
  if (!r) return 0;
  if (!includeLoops) return r->duration;
  if (r->IsEndless()) return std::numeric_limits<float>::infinity();
  return r->duration * float(r->LoopCount());
}

void TweenHandle::Kill(bool complete) const {
  // The manager's calls take a bare slot, so the handle is checked first; without that, an old
  // handle would end whichever tween uses the slot now.
  if (Record()) TweenManager::Current().Kill(slot_, complete);
}
void TweenHandle::Complete() const {
  if (Record()) TweenManager::Current().Complete(slot_);
}
void TweenHandle::Goto(float seconds, bool andPlay) const {
  if (Record()) TweenManager::Current().Goto(slot_, seconds, andPlay);
}
void TweenHandle::Pause() const {
  if (TweenRecord* r = Record()) r->playing = false;
}
void TweenHandle::Play() const {
  if (TweenRecord* r = Record()) r->playing = true;
}

// ---- options ----

void TweenHandle::DoSetEase(Ease ease) const {
  if (TweenRecord* r = Record()) r->ease = ease;
}

void TweenHandle::DoSetDelay(float seconds) const {
  TweenRecord* r = Record();
  if (!r) return;
  // The clock counts the delay too, so changing it midway would shift the tween: at clock 1.5 with
  // delay 1 it is 0.5 s in, and with delay 0 it would be 1.5 s in.
  if (r->started) {
    Log::Warning("Tween.SetDelay: the tween has started; the delay is ignored");
    return;
  }
  // Negative, infinite and NaN delays become 0; an infinite one would never be reached.
  r->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

void TweenHandle::DoSetLoops(int count, LoopType type) const {
  TweenRecord* r = Record();
  if (!r) return;
  if (count < 0 && r->isChild) {
    Log::Warning("Tween.SetLoops: a tween in a sequence cannot loop without end; it plays once");
    count = 1;
  }
  // Stored as -1 or at least 1: -5 becomes -1, 0 becomes 1, 3 stays 3.
  r->loops = count < 0 ? -1 : std::max(count, 1);
  r->loopType = type;
}

void TweenHandle::DoSetRelative(bool relative) const {
  TweenRecord* r = Record();
  if (!r) return;
  if (r->started) {
    Log::Warning("Tween.SetRelative: the tween has started; its end value stays");
    return;
  }
  r->relative = relative;
}

void TweenHandle::DoSetId(int64_t id) const {
  // Goes through the manager because it keeps a copy of the identifier in its key table, which
  // searches consult before the record; the two must change together.
  if (TweenManager* m = LiveManager()) m->SetId(slot_, true, id);
}

void TweenHandle::DoSetId(const Object* owner) const {
  // A null owner removes the identifier instead of setting it to 0, which is a valid one.
  if (TweenManager* m = LiveManager()) m->SetId(slot_, owner != nullptr, owner ? owner->GetInstanceID() : 0);
}

void TweenHandle::DoSetUpdate(bool unscaled) const {
  if (TweenRecord* r = Record()) r->unscaled = unscaled;
}

void TweenHandle::DoSetLink(const Object* object) const {
  TweenRecord* r = Record();
  if (!r) return;
  // Slot and generation are kept instead of a pointer, so nothing dangles once the object is
  // destroyed. Null removes the link.
  r->hasLink = object != nullptr;
  r->linkSlot = object ? object->RegistrySlot() : 0;
  r->linkGeneration = object ? object->RegistryGeneration() : 0;
}

namespace {
bool CanTakeFrom(const TweenRecord& r) {
  if (r.started) {
    Log::Warning("Tween.From: the tween has started; it keeps its start value");
    return false;
  }
  switch (r.kind) {
    case TweenKind::DelayedCall:
    case TweenKind::Sequence:
    case TweenKind::LookAt:
    case TweenKind::PunchPosition:
    case TweenKind::PunchRotation:
    case TweenKind::PunchScale:
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation:
    case TweenKind::ShakeScale:
      Log::Warning("Tween.From: this kind of tween has no start value to set");
      return false;
    default: return true;
  }
}

bool RotationByAngles(const TweenRecord& r) {
  return r.rotateMode == RotateMode::LocalAxisAdd || r.rotateMode == RotateMode::WorldAxisAdd;
}
}  // namespace

// Swaps the ends: the factory's end value becomes the start and the target's current value the
// end. If the target can't be read, the record stays as it was.
void TweenHandle::DoFrom() const {
  TweenRecord* r = Record();
  if (!r || !CanTakeFrom(*r)) return;
  if (r->IsRotation()) {
    Quaternion current;
    if (RotationByAngles(*r) || !tween_targets::ReadRotation(*r, tween_targets::Target(*r), current)) return;
    // The start must be taken from the end fields before they are overwritten below. Each end is
    // kept both as a quaternion and as Euler angles.
    r->qStart = r->endIsQuaternion ? r->qEnd : EulerToQuaternion(Vector3(r->end));
    r->start = r->endIsQuaternion ? Vector4(QuaternionToEuler(r->qEnd), 0) : r->end;
    r->qEnd = current;
    r->end = Vector4(QuaternionToEuler(current), 0);
    r->endIsQuaternion = true;
    // The new end is an orientation read from the target, which holds no count of full turns.
    if (r->rotateMode == RotateMode::FastBeyond360) r->rotateMode = RotateMode::Fast;
    r->relative = false;
    r->fromSet = true;
    tween_targets::WriteRotation(*r, tween_targets::Target(*r), r->qStart);
    return;
  }
  Vector4 current;
  if (!tween_targets::ReadVector(*r, tween_targets::Target(*r), current)) return;
  // With the target at 5 and an end of 2, it plays from 2 to 5, or from 7 to 5 if relative. The
  // flag is then cleared since the end is now absolute, so SetRelative has to come before From().
  r->start = r->relative ? current + r->end : r->end;
  r->end = current;
  r->relative = false;
  r->fromSet = true;
  // Written now so that the target doesn't show its old value until the first advance, which a
  // delay can put off.
  tween_targets::WriteVector(*r, tween_targets::Target(*r), r->start);
}

// Sets only the start; the end value and the relative flag are kept.
void TweenHandle::DoFrom(const Vector4& value, int components) const {
  TweenRecord* r = Record();
  if (!r || !CanTakeFrom(*r)) return;
  if (r->IsRotation()) {
    if (RotationByAngles(*r)) return;
    // A single number is used for all three angles.
    const Vector3 euler = components == 1 ? Vector3(value.x) : Vector3(value);
    r->qStart = EulerToQuaternion(euler);
    r->start = Vector4(euler, 0);
    r->fromSet = true;
    tween_targets::WriteRotation(*r, tween_targets::Target(*r), r->qStart);
    return;
  }
  Vector4 start;
  // Reads the current value first, so components that are not given a start keep what the target
  // has.
  if (!tween_targets::ReadVector(*r, tween_targets::Target(*r), start)) return;
  if (components == 1) {
    // One number goes to the components in the mask: for a tween of y alone, From(3) changes y and
    // leaves x, z and w as read.
    for (int i = 0; i < 4; ++i)
      if (r->mask & (1 << i)) start[i] = value.x;
  } else {
    // A vector fills its leading components whatever the mask; the zeros that pad a Vector2 or
    // Vector3 are not copied.
    for (int i = 0; i < components; ++i) start[i] = value[i];
  }
  r->start = start;
  r->fromSet = true;
  tween_targets::WriteVector(*r, tween_targets::Target(*r), r->start);
}

void TweenHandle::DoOnStart(std::function<void()> fn) const {
  if (TweenRecord* r = Record()) {
    r->onStart = std::move(fn);
    // The bit must mirror whether the function is set, as the manager reads `callbacks` to decide
    // whether a rotation write may be skipped. An empty function removes the callback and clears
    // its bit. The other three setters work alike.
    r->callbacks = uint8_t(r->onStart ? r->callbacks | kHasOnStart : r->callbacks & ~kHasOnStart);
  }
}
void TweenHandle::DoOnUpdate(std::function<void()> fn) const {
  if (TweenRecord* r = Record()) {
    r->onUpdate = std::move(fn);
    r->callbacks = uint8_t(r->onUpdate ? r->callbacks | kHasOnUpdate : r->callbacks & ~kHasOnUpdate);
  }
}
void TweenHandle::DoOnStepComplete(std::function<void()> fn) const {
  if (TweenRecord* r = Record()) {
    r->onStepComplete = std::move(fn);
    r->callbacks = uint8_t(r->onStepComplete ? r->callbacks | kHasOnStepComplete : r->callbacks & ~kHasOnStepComplete);
  }
}
void TweenHandle::DoOnComplete(std::function<void()> fn) const {
  if (TweenRecord* r = Record()) {
    r->onComplete = std::move(fn);
    r->callbacks = uint8_t(r->onComplete ? r->callbacks | kHasOnComplete : r->callbacks & ~kHasOnComplete);
  }
}

// ---- values without a target object ----

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  if (!getter || !setter) {
    Log::Warning("Tween.To: a getter and a setter are needed; nothing is animated");
    return Tween();
  }
  TweenRecord* r;
  Tween t = TweenFactory::Make(TweenKind::Float, duration, r);
  r->getter = std::move(getter);
  r->setter = std::move(setter);
  r->end.x = to;
  // The value lives in x alone; the mask lets From(float) find it.
  r->mask = kMaskX;
  return t;
}

Tween Tween::DelayedCall(float delay, std::function<void()> call) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(TweenKind::DelayedCall, 0, r);
  // The delay is the whole wait, as the duration is 0: with a delay of 2 the record only counts
  // time until its clock reaches 2.
  r->delay = std::isfinite(delay) && delay > 0 ? delay : 0.0f;
  r->action = std::move(call);
  // Without a function it still runs as a bare timer, and OnComplete can be attached.
  if (r->action) r->callbacks |= kHasAction;
  return t;
}

// ---- by identifier or target ----

int Tween::Kill(const Object* idOrTarget, bool complete) {
  if (!idOrTarget) return 0;
  // `true` also matches tweens aimed at the object, not only those tagged with its instance id.
  return TweenManager::Current().KillMatching(idOrTarget->GetInstanceID(), true, complete);
}
int Tween::Kill(int64_t id, bool complete) { return TweenManager::Current().KillMatching(id, false, complete); }
int Tween::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
bool Tween::IsTweening(const Object* idOrTarget) {
  // Null matches nothing; a tween whose target has been destroyed doesn't count, even if the
  // manager hasn't removed it yet.
  return idOrTarget && TweenManager::Current().IsTweeningMatching(idOrTarget->GetInstanceID(), true);
}
bool Tween::IsTweening(int64_t id) { return TweenManager::Current().IsTweeningMatching(id, false); }
int Tween::ActiveCount() { return TweenManager::Current().ActiveCount(); }

}  // namespace engine
