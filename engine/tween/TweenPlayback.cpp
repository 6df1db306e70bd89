#include "engine/tween/TweenPlayback.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/PunchShake.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

namespace {
constexpr int kMaxLoopsPerStep = 1000;  // a huge step over a short endless loop skips ahead

// Exact at both ends (a plain start + change x t can miss the end value by a rounding step).
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a * (1 - t) + b * t; }

bool LoopRunsForward(const TweenRecord& r, int loop) { return !(r.loopType == LoopType::Yoyo && loop % 2 == 1); }

// The axis and angle of the shortest turn from qStart to qEnd, worked out once a tween.
void PlanShortestTurn(TweenRecord& r) {
  Quaternion d = glm::normalize(glm::inverse(r.qStart) * r.qEnd);
  if (d.w < 0) d = -d;
  const float s = std::sqrt(std::max(0.0f, 1 - d.w * d.w));
  if (s < 1e-6f) {
    r.turn = TweenRecord::Turn::Still;
    return;
  }
  r.turn = TweenRecord::Turn::Shortest;
  r.turnTo = 2 * std::acos(std::clamp(d.w, -1.0f, 1.0f));
  r.turnAxis = Vector3(d.x, d.y, d.z) / s;
}

// Spherical interpolation along the turn, planned the first time a frame falls between the ends
// (a turn of no length never needs it); it may run past either end (back and elastic eases).
Quaternion ShortestTurnAt(TweenRecord& r, float t) {
  if (t == 0) return r.qStart;
  if (t == 1) return r.qEnd;
  if (r.turn == TweenRecord::Turn::Unplanned) PlanShortestTurn(r);
  if (r.turn == TweenRecord::Turn::Still) return r.qStart;
  return glm::normalize(r.qStart * glm::angleAxis(r.turnTo * t, r.turnAxis));
}

// Euler angles from `from` to `to` (degrees) that change on one axis at most become a turn about
// that axis between the fixed turns of the others, in EulerToQuaternion's order (y, x, z).
// Several changing axes stay unplanned: every frame goes through EulerToQuaternion.
void PlanOneAxisTurn(TweenRecord& r, const Vector3& from, const Vector3& to) {
  int axis = 1, changing = 0;
  for (int i = 0; i < 3; ++i)
    if (from[i] != to[i]) axis = i, ++changing;
  if (changing > 1) return;
  auto fixed = [&](int i) {
    Vector3 unit(0);
    unit[i] = 1;
    return glm::angleAxis(glm::radians(from[i]), unit);
  };
  const Quaternion one{1, 0, 0, 0};
  r.turnBefore = axis == 1 ? one : axis == 0 ? fixed(1) : fixed(1) * fixed(0);
  r.turnMiddle = axis == 1 ? fixed(0) : axis == 0 ? fixed(2) : one;
  r.turnAfter = axis == 1 ? fixed(2) : one;
  if (r.rotateMode == RotateMode::LocalAxisAdd) r.turnBefore = r.qStart;  // the angles start at zero
  if (r.rotateMode == RotateMode::WorldAxisAdd) r.turnAfter = r.qStart;
  r.turnFactors = uint8_t((r.turnBefore != one ? 1 : 0) | (r.turnMiddle != one ? 2 : 0) | (r.turnAfter != one ? 4 : 0));
  r.turnAxis = Vector3(0);
  r.turnAxis[axis] = 1;
  r.turnFrom = from[axis];
  r.turnTo = to[axis];
  r.turn = TweenRecord::Turn::OneAxis;
}

Quaternion OneAxisTurnAt(const TweenRecord& r, float t) {
  const float degrees = r.turnFrom * (1 - t) + r.turnTo * t;
  Quaternion q = glm::angleAxis(glm::radians(degrees), r.turnAxis);
  if (r.turnFactors & 1) q = r.turnBefore * q;  // identities left out
  if (r.turnFactors & 2) q = q * r.turnMiddle;
  if (r.turnFactors & 4) q = q * r.turnAfter;
  return q;
}

Quaternion LookAtEnd(const TweenRecord& r, const Vector3& from) {
  const Vector3 direction = Vector3(r.end) - from;
  if (glm::dot(direction, direction) < 1e-12f) return r.qStart;
  const Quaternion look = LookRotation(direction, r.aux);
  if (r.axisConstraint == AxisConstraint::None) return look;
  const int axis = r.axisConstraint == AxisConstraint::X ? 0 : r.axisConstraint == AxisConstraint::Y ? 1 : 2;
  Vector3 euler = QuaternionToEuler(r.qStart);
  euler[axis] = QuaternionToEuler(look)[axis];
  return EulerToQuaternion(euler);
}

bool IsPunch(TweenKind k) {
  return k == TweenKind::PunchPosition || k == TweenKind::PunchRotation || k == TweenKind::PunchScale;
}
bool IsShake(TweenKind k) {
  return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation || k == TweenKind::ShakeScale;
}
bool IsPositionKind(TweenKind k) {
  return k == TweenKind::Position || k == TweenKind::LocalPosition || k == TweenKind::ShakePosition ||
         k == TweenKind::PunchPosition;
}

struct Clock {
  bool finished;
  int loop;         // the loop played now
  double fraction;  // seconds into it
};

// Where `elapsed` seconds since its creation fall on a started record's loops.
inline Clock ClockAt(const TweenRecord& r, double elapsed) {
  const double local = std::max(0.0, elapsed - double(r.delay));
  const int loops = r.LoopCount();
  if (r.duration <= 0) return {true, r.IsEndless() ? 0 : loops - 1, 0};  // nothing to play: every loop ends at once
  if (!r.IsEndless() && local >= double(r.duration) * loops - 1e-9) return {true, loops - 1, double(r.duration)};
  const int loop = int(local / double(r.duration));  // not negative: truncation is the floor
  return {false, loop, std::max(0.0, local - double(loop) * double(r.duration))};
}

// The one-dimensional insertion sort keeps equal times in the order they were added and needs
// no scratch memory (a sequence holds a handful of items).
void SortTimeline(std::vector<SequenceItem>& items) {
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0 && items[j - 1].at > items[j].at; --j) std::swap(items[j - 1], items[j]);
}
}  // namespace

void TweenPlayback::Startup(TweenRecord& r, Object* target) {
  r.started = true;
  if (r.kind == TweenKind::Sequence) {
    SortTimeline(r.items);
    r.position = -1;
    return;
  }
  if (r.kind == TweenKind::DelayedCall) return;
  if (IsShake(r.kind)) r.seed = uint32_t(Random::Range(0, 0x7fffffff));

  if (r.IsRotation()) {
    Quaternion current;
    if (!tween_targets::ReadRotation(r, target, current)) return;
    if (!r.fromSet || IsPunch(r.kind) || IsShake(r.kind)) r.qStart = current;
    r.plainTransform = typeid(*target) == typeid(Transform);
    if (r.kind == TweenKind::LookAt) {
      Vector3 position;
      if (tween_targets::ReadWorldPosition(r, target, position)) r.qEnd = LookAtEnd(r, position);
      return;
    }
    if (r.kind != TweenKind::Rotation && r.kind != TweenKind::LocalRotation) return;
    if (r.relative && r.rotateMode == RotateMode::Fast && !r.endIsQuaternion) r.rotateMode = RotateMode::FastBeyond360;
    switch (r.rotateMode) {
      case RotateMode::Fast:
        if (!r.endIsQuaternion) r.qEnd = EulerToQuaternion(Vector3(r.end));
        break;
      case RotateMode::FastBeyond360:
        if (!r.fromSet) r.start = Vector4(QuaternionToEuler(r.qStart), 0);
        if (r.relative) r.end = r.start + r.end;
        PlanOneAxisTurn(r, Vector3(r.start), Vector3(r.end));
        break;
      case RotateMode::LocalAxisAdd:
      case RotateMode::WorldAxisAdd: PlanOneAxisTurn(r, Vector3(0), Vector3(r.end)); break;
    }
    return;
  }

  Vector4 current;
  if (!tween_targets::ReadVector(r, target, current)) return;
  if (!r.fromSet || IsPunch(r.kind) || IsShake(r.kind)) r.start = current;
  if (r.relative && !IsPunch(r.kind) && !IsShake(r.kind)) r.end = r.start + r.end;
}

void TweenPlayback::Apply(TweenRecord& r, Object* target, int loop, double progress) {
  const float p = LoopRunsForward(r, loop) ? float(progress) : float(1 - progress);
  const float e = EaseValue(r.ease, p);
  const float along = e + (r.loopType == LoopType::Incremental ? float(loop) : 0.0f);

  if (IsPunch(r.kind) || IsShake(r.kind)) {
    const int swings = SwingCount(r.vibrato, r.duration);
    Vector3 offset = IsPunch(r.kind) ? PunchOffset(r.aux, e, swings, r.elasticity)
                                     : ShakeOffset(r.aux, e, swings, r.randomness, r.fadeOut, r.seed);
    if (r.kind == TweenKind::PunchRotation || r.kind == TweenKind::ShakeRotation) {
      tween_targets::WriteRotation(r, target, glm::normalize(r.qStart * EulerToQuaternion(offset)));
      return;
    }
    Vector3 value = Vector3(r.start) + offset;
    if (r.snapping && IsPositionKind(r.kind)) value = glm::round(value);
    tween_targets::WriteVector(r, target, Vector4(value, r.start.w));
    return;
  }

  if (r.IsRotation()) {
    Quaternion q;
    if (r.kind == TweenKind::LookAt || r.rotateMode == RotateMode::Fast) {
      q = ShortestTurnAt(r, r.kind == TweenKind::LookAt ? e : along);
    } else if (r.turn == TweenRecord::Turn::OneAxis) {
      // A product of unit turns; the transform normalises what it is given.
      tween_targets::WriteRotation(r, target, OneAxisTurnAt(r, along));
      return;
    } else {
      const Vector3 angles = r.rotateMode == RotateMode::FastBeyond360 ? Vector3(Lerp(r.start, r.end, along))
                                                                       : Vector3(r.end) * along;
      q = EulerToQuaternion(angles);
      if (r.rotateMode == RotateMode::LocalAxisAdd) q = r.qStart * q;
      if (r.rotateMode == RotateMode::WorldAxisAdd) q = q * r.qStart;
    }
    tween_targets::WriteRotation(r, target, glm::normalize(q));
    return;
  }

  Vector4 value = Lerp(r.start, r.end, along);
  if (r.snapping && IsPositionKind(r.kind)) value = Vector4(glm::round(Vector3(value)), value.w);
  tween_targets::WriteVector(r, target, value);
}

void TweenPlayback::MoveClock(TweenRecord& r, double elapsed) {
  r.elapsed = elapsed;
  const Clock clock = ClockAt(r, elapsed);
  r.loopIndex = clock.loop;  // the loops crossed call nothing
  r.completed = clock.finished;
}

void TweenPlayback::Evaluate(TweenManager& m, uint32_t slot, double elapsed, Object* target) {
  TweenRecord& r = m.At(slot);  // records never move: callbacks may grow the pool safely
  if (r.Stopped()) return;
  r.elapsed = elapsed;
  bool calledOut = false;  // a callback ran: the target may be gone
  if (!r.started) {
    if (elapsed < double(r.delay)) return;
    Startup(r, target);
    if (r.callbacks & kHasOnStart) {
      r.onStart();
      if (r.Stopped()) return;
      calledOut = true;
    }
  }

  const auto [finished, loop, fraction] = ClockAt(r, elapsed);
  if (loop > r.loopIndex) {
    int crossed = 0;
    while (r.loopIndex < loop) {
      if (r.kind == TweenKind::Sequence) {
        StepSequence(m, slot, LoopRunsForward(r, r.loopIndex) ? double(r.duration) : 0.0);
        if (r.Stopped()) return;
      }
      if (r.callbacks & kHasOnStepComplete) {
        r.onStepComplete();
        if (r.Stopped()) return;
        calledOut = true;
      }
      ++r.loopIndex;
      if (r.kind == TweenKind::Sequence && r.loopType != LoopType::Yoyo) Rewind(m, slot);
      if (++crossed >= kMaxLoopsPerStep) r.loopIndex = loop;
    }
  } else if (loop < r.loopIndex) {
    r.loopIndex = loop;  // a yoyo parent playing this child backwards
  }
  if (!finished) r.completed = false;

  if (r.kind == TweenKind::Sequence) {
    double target = r.duration <= 0 ? double(r.duration) : fraction;
    if (!LoopRunsForward(r, loop)) target = double(r.duration) - fraction;
    StepSequence(m, slot, target);
    if (r.Stopped()) return;
  } else if (r.kind != TweenKind::DelayedCall) {
    if (calledOut) target = tween_targets::Target(r);
    Apply(r, target, loop, r.duration > 0 ? fraction / double(r.duration) : 1.0);
  }

  if (r.callbacks & kHasOnUpdate) {
    r.onUpdate();
    if (r.Stopped()) return;
  }
  if (finished && !r.completed) {
    r.completed = true;
    if (r.callbacks & kHasAction) {
      r.action();
      if (r.Stopped()) return;
    }
    if (r.callbacks & kHasOnStepComplete) {
      r.onStepComplete();
      if (r.Stopped()) return;
    }
    if (r.callbacks & kHasOnComplete) r.onComplete();
  }
}

// Plays a sequence's timeline from its current position to `target`, stopping at every start and
// end of a child and at every callback on the way, so that a long step keeps the order of events.
void TweenPlayback::StepSequence(TweenManager& m, uint32_t slot, double target) {
  TweenRecord& s = m.At(slot);
  double cur = s.position;
  if (target > cur) {
    while (cur < target) {
      double next = target;
      for (const SequenceItem& item : s.items) {
        if (item.child == kNoTweenSlot) {
          if (item.at > cur && item.at < next) next = item.at;
          continue;
        }
        const double end = item.at + m.At(item.child).FullDuration();
        if (item.at > cur && item.at < next) next = item.at;
        if (end > cur && end < next) next = end;
      }
      for (size_t i = 0; i < s.items.size(); ++i) {
        SequenceItem& item = s.items[i];
        if (item.child == kNoTweenSlot) {
          if (item.at > cur && item.at <= next && item.callback) {
            item.callback();
            if (s.Stopped()) return;
          }
          continue;
        }
        TweenRecord& c = m.At(item.child);
        if (c.Stopped() || next < item.at) continue;
        Object* target;
        if (!m.Resolve(c, target)) {
          m.MarkKilled(item.child);  // its target is gone: the rest of the sequence plays on
          continue;
        }
        const double t = std::min(next - item.at, c.FullDuration());
        if (!c.started || c.elapsed != t) {
          Evaluate(m, item.child, t, target);
          if (s.Stopped()) return;
        }
      }
      cur = next;
      s.position = cur;
    }
  } else if (target < cur) {
    while (cur > target) {
      double next = target;
      for (const SequenceItem& item : s.items) {
        if (item.child == kNoTweenSlot) {
          if (item.at < cur && item.at > next) next = item.at;
          continue;
        }
        const double end = item.at + m.At(item.child).FullDuration();
        if (item.at < cur && item.at > next) next = item.at;
        if (end < cur && end > next) next = end;
      }
      for (size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& item = s.items[i];
        if (item.child == kNoTweenSlot) {
          if (item.at >= next && item.at < cur && item.callback) {
            item.callback();
            if (s.Stopped()) return;
          }
          continue;
        }
        TweenRecord& c = m.At(item.child);
        if (c.Stopped() || !c.started) continue;
        Object* target;
        if (!m.Resolve(c, target)) {
          m.MarkKilled(item.child);
          continue;
        }
        const double t = std::clamp(next - item.at, 0.0, c.FullDuration());
        if (c.elapsed != t) {
          Evaluate(m, item.child, t, target);
          if (s.Stopped()) return;
        }
      }
      cur = next;
      s.position = cur;
    }
  }
}

// Back to the beginning for the next loop of a restarting sequence: children return to their
// start values, latest first, so the earliest one's start wins; callbacks may fire again.
void TweenPlayback::Rewind(TweenManager& m, uint32_t slot) {
  TweenRecord& s = m.At(slot);
  for (size_t i = s.items.size(); i-- > 0;) {
    const uint32_t child = s.items[i].child;
    if (child == kNoTweenSlot) continue;
    TweenRecord& c = m.At(child);
    if (c.Stopped() || !c.started) continue;
    if (c.kind == TweenKind::Sequence) Rewind(m, child);
    else if (Object* target; c.kind != TweenKind::DelayedCall && m.Resolve(c, target)) Apply(c, target, 0, 0.0);
    c.elapsed = 0;
    c.loopIndex = 0;
    c.completed = false;
  }
  s.position = -1;
}

}  // namespace engine
