/*
 * Builds a timeline inside one tween record that the handle refers to by slot and generation.
 * Every item passes through Place or PlaceCallback, which store it with its start time and move
 * the cursors: appendAt for the next Append, lastInsertAt for the next Join, and duration for the
 * whole. Items can be added only until the sequence starts or is nested.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Negative, NaN and infinite times all become 0, so they cannot spoil the cursors.
double At(float seconds) { return std::isfinite(seconds) && seconds > 0 ? double(seconds) : 0.0; }

// Whether the sequence still takes items; says why not.
bool Open(const TweenRecord* s, const char* operation) {
  // A null or finished handle is ignored without a log entry.
  if (!s) return false;
  if (s->started || s->isChild) {
    Log::Error("Sequence.{}: the sequence has started or is nested; build it before it plays", operation);
    return false;
  }
  return true;
}
}  // namespace

Sequence Sequence::Create() {
  TweenRecord* r;
  const Tween t = TweenFactory::Make(TweenKind::Sequence, 0, r);
  Sequence s;
  s.slot_ = t.slot_;
  s.generation_ = t.generation_;
  return s;
}

void Sequence::Place(const Tween& tween, double at, const char* operation) const {
  TweenRecord* s = Record();
  if (!Open(s, operation)) return;
  TweenRecord* c = tween.Record();
  if (!c) return;  // an absent tween (no target, already finished) adds nothing
  if (c == s || c->isChild || c->started) {
    Log::Error("Sequence.{}: a tween can join one sequence, before it starts", operation);
    return;
  }
  // Must precede the FullDuration call below, which needs a finite length to place what follows.
  if (c->IsEndless()) {
    Log::Warning("Sequence.{}: a tween in a sequence cannot loop without end; it plays once", operation);
    c->loops = 1;
  }
  TweenManager::Current().Adopt(tween.slot_, slot_);
  s->items.push_back(SequenceItem{at, tween.slot_, nullptr});
  // With plain tweens, appending 0.5 s and then 0.25 s gives appendAt 0.75; joining 1 s then
  // starts at 0.5 and moves it to 1.5. An insert that ends earlier leaves it alone.
  s->appendAt = std::max(s->appendAt, at + c->FullDuration());
  s->duration = float(std::max(double(s->duration), s->appendAt));
  s->lastInsertAt = at;
}

void Sequence::PlaceCallback(std::function<void()> callback, double at) const {
  TweenRecord* s = Record();
  if (!Open(s, "callback")) return;
  s->items.push_back(SequenceItem{at, kNoTweenSlot, std::move(callback)});
  // appendAt stays put: a callback at 2 s in a 0.75 s sequence stretches duration to 2, yet the
  // next Append still starts at 0.75. A following Join starts at 2.
  s->duration = float(std::max(double(s->duration), at));
  s->lastInsertAt = at;
}

Sequence Sequence::Append(const Tween& t) const {
  if (const TweenRecord* s = Record()) Place(t, s->appendAt, "Append");
  return *this;
}

Sequence Sequence::Join(const Tween& t) const {
  if (const TweenRecord* s = Record()) Place(t, s->lastInsertAt, "Join");
  return *this;
}

Sequence Sequence::Insert(float at, const Tween& t) const {
  Place(t, At(at), "Insert");
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  TweenRecord* s = Record();
  if (!Open(s, "AppendInterval")) return *this;
  // Taken before the gap is added, so a Join after an interval starts where the interval starts,
  // and an Append where it ends.
  s->lastInsertAt = s->appendAt;
  s->appendAt += At(seconds);
  s->duration = float(std::max(double(s->duration), s->appendAt));
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  if (const TweenRecord* s = Record()) PlaceCallback(std::move(callback), s->appendAt);
  return *this;
}

Sequence Sequence::InsertCallback(float at, std::function<void()> callback) const {
  PlaceCallback(std::move(callback), At(at));
  return *this;
}

}  // namespace engine
