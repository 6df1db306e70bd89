#include "engine/tween/TweenPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/PunchShake.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

namespace {
constexpr int kMaxLoopsPerStep = 1000;  // a huge step over a short endless loop skips ahead

// Exact at both ends (a plain start + change x t can miss the end value by a rounding step).
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a * (1 - t) + b * t; }

bool LoopRunsForward(const TweenRecord& r, int loop) { return !(r.loopType == LoopType::Yoyo && loop % 2 == 1); }

// Spherical interpolation that may run past either end (back and elastic eases).
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  if (t == 0) return a;
  if (t == 1) return b;
  Quaternion d = glm::normalize(glm::inverse(a) * b);
  if (d.w < 0) d = -d;
  const float s = std::sqrt(std::max(0.0f, 1 - d.w * d.w));
  if (s < 1e-6f) return a;
  const float angle = 2 * std::acos(std::clamp(d.w, -1.0f, 1.0f));
  return glm::normalize(a * glm::angleAxis(angle * t, Vector3(d.x, d.y, d.z) / s));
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

// The one-dimensional insertion sort keeps equal times in the order they were added and needs
// no scratch memory (a sequence holds a handful of items).
void SortTimeline(std::vector<SequenceItem>& items) {
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0 && items[j - 1].at > items[j].at; --j) std::swap(items[j - 1], items[j]);
}
}  // namespace

void TweenPlayback::Startup(TweenRecord& r) {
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
    if (!tween_targets::ReadRotation(r, current)) return;
    if (!r.fromSet || IsPunch(r.kind) || IsShake(r.kind)) r.qStart = current;
    if (r.kind == TweenKind::LookAt) {
      Vector3 position;
      if (tween_targets::ReadWorldPosition(r, position)) r.qEnd = LookAtEnd(r, position);
      return;
    }
    if (r.kind != TweenKind::Rotation && r.kind != TweenKind::LocalRotation) return;
    if (r.relative && r.rotateMode == RotateMode::Fast && !r.endIsQuaternion) r.rotateMode = RotateMode::FastBeyond360;
    if (r.rotateMode == RotateMode::FastBeyond360) {
      if (!r.fromSet) r.start = Vector4(QuaternionToEuler(r.qStart), 0);
      if (r.relative) r.end = r.start + r.end;
    } else if (r.rotateMode == RotateMode::Fast && !r.endIsQuaternion) {
      r.qEnd = EulerToQuaternion(Vector3(r.end));
    }
    return;
  }

  Vector4 current;
  if (!tween_targets::ReadVector(r, current)) return;
  if (!r.fromSet || IsPunch(r.kind) || IsShake(r.kind)) r.start = current;
  if (r.relative && !IsPunch(r.kind) && !IsShake(r.kind)) r.end = r.start + r.end;
}

void TweenPlayback::Apply(TweenRecord& r, int loop, double progress) {
  const float p = LoopRunsForward(r, loop) ? float(progress) : float(1 - progress);
  const float e = EaseValue(r.ease, p);
  const float along = e + (r.loopType == LoopType::Incremental ? float(loop) : 0.0f);

  if (IsPunch(r.kind) || IsShake(r.kind)) {
    const int swings = SwingCount(r.vibrato, r.duration);
    Vector3 offset = IsPunch(r.kind) ? PunchOffset(r.aux, e, swings, r.elasticity)
                                     : ShakeOffset(r.aux, e, swings, r.randomness, r.fadeOut, r.seed);
    if (r.kind == TweenKind::PunchRotation || r.kind == TweenKind::ShakeRotation) {
      tween_targets::WriteRotation(r, glm::normalize(r.qStart * EulerToQuaternion(offset)));
      return;
    }
    Vector3 value = Vector3(r.start) + offset;
    if (r.snapping && IsPositionKind(r.kind)) value = glm::round(value);
    tween_targets::WriteVector(r, Vector4(value, r.start.w));
    return;
  }

  if (r.IsRotation()) {
    Quaternion q;
    if (r.kind == TweenKind::LookAt) {
      q = SlerpUnclamped(r.qStart, r.qEnd, e);
    } else {
      switch (r.rotateMode) {
        case RotateMode::Fast: q = SlerpUnclamped(r.qStart, r.qEnd, along); break;
        case RotateMode::FastBeyond360:
          q = EulerToQuaternion(Vector3(Lerp(r.start, r.end, along)));
          break;
        case RotateMode::LocalAxisAdd: q = r.qStart * EulerToQuaternion(Vector3(r.end) * along); break;
        case RotateMode::WorldAxisAdd: q = EulerToQuaternion(Vector3(r.end) * along) * r.qStart; break;
      }
    }
    tween_targets::WriteRotation(r, glm::normalize(q));
    return;
  }

  Vector4 value = Lerp(r.start, r.end, along);
  if (r.snapping && IsPositionKind(r.kind)) value = Vector4(glm::round(Vector3(value)), value.w);
  tween_targets::WriteVector(r, value);
}

void TweenPlayback::Evaluate(TweenManager& m, uint32_t slot, double elapsed) {
  TweenRecord& r = m.At(slot);  // records never move: callbacks may grow the pool safely
  if (r.Stopped()) return;
  r.elapsed = elapsed;
  if (!r.started) {
    if (elapsed < double(r.delay)) return;
    Startup(r);
    if (r.onStart) {
      r.onStart();
      if (r.Stopped()) return;
    }
  }

  const double local = std::max(0.0, elapsed - double(r.delay));
  const int loops = r.LoopCount();
  bool finished;
  int loop;
  double fraction;
  if (r.duration <= 0) {
    finished = true;  // nothing to play: every loop ends at once
    loop = r.IsEndless() ? 0 : loops - 1;
    fraction = 0;
  } else if (!r.IsEndless() && local >= double(r.duration) * loops - 1e-9) {
    finished = true;
    loop = loops - 1;
    fraction = r.duration;
  } else {
    finished = false;
    loop = int(std::floor(local / double(r.duration)));
    fraction = std::max(0.0, local - double(loop) * double(r.duration));
  }

  if (loop > r.loopIndex) {
    int crossed = 0;
    while (r.loopIndex < loop) {
      if (r.kind == TweenKind::Sequence) {
        StepSequence(m, slot, LoopRunsForward(r, r.loopIndex) ? double(r.duration) : 0.0);
        if (r.Stopped()) return;
      }
      if (r.onStepComplete) {
        r.onStepComplete();
        if (r.Stopped()) return;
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
    Apply(r, loop, r.duration > 0 ? fraction / double(r.duration) : 1.0);
  }

  if (r.onUpdate) {
    r.onUpdate();
    if (r.Stopped()) return;
  }
  if (finished && !r.completed) {
    r.completed = true;
    if (r.action) {
      r.action();
      if (r.Stopped()) return;
    }
    if (r.onStepComplete) {
      r.onStepComplete();
      if (r.Stopped()) return;
    }
    if (r.onComplete) r.onComplete();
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
        if (!m.TargetAlive(c)) {
          m.MarkKilled(item.child);  // its target is gone: the rest of the sequence plays on
          continue;
        }
        const double t = std::min(next - item.at, c.FullDuration());
        if (!c.started || c.elapsed != t) {
          Evaluate(m, item.child, t);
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
        if (!m.TargetAlive(c)) {
          m.MarkKilled(item.child);
          continue;
        }
        const double t = std::clamp(next - item.at, 0.0, c.FullDuration());
        if (c.elapsed != t) {
          Evaluate(m, item.child, t);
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
    else if (c.kind != TweenKind::DelayedCall && m.TargetAlive(c)) Apply(c, 0, 0.0);
    c.elapsed = 0;
    c.loopIndex = 0;
    c.completed = false;
  }
  s.position = -1;
}

}  // namespace engine
