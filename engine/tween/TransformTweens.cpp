// Tween factories for transforms: moves, rotations, look-at, scales, punches and shakes.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFactory.h"

namespace engine {

namespace {
// Shared by moves and scales in world or local space: kind picks the property, and mask the axes
// of the end value that count.
Tween VectorTween(TweenKind kind, Transform* target, const Vector3& to, uint8_t mask, float duration) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(kind, target, duration, r);
  // Without a record there is nothing to fill in, and the handle from Make is passed back as it
  // is, so callers can chain on it regardless.
  if (r) {
    r->end = Vector4(to, 0);
    r->mask = mask;
  }
  return t;
}

// Axis is 0, 1 or 2 for x, y or z and is not checked. OnAxis(1, 5) gives (0, 5, 0); the zeros
// carry no meaning, so the caller must pass the mask of the same axis.
Vector3 OnAxis(int axis, float value) {
  Vector3 v(0);
  v[axis] = value;
  return v;
}

// The angles are stored as given, beside the mode, rather than turned into a quaternion, which
// cannot tell a rotation from the same one plus full turns.
Tween RotationTween(TweenKind kind, Transform* target, const Vector3& euler, float duration, RotateMode mode) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(kind, target, duration, r);
  if (r) {
    r->end = Vector4(euler, 0);
    r->rotateMode = mode;
  }
  return t;
}

// The quaternion form has no rotate mode. It fills qEnd instead of end, and endIsQuaternion
// records which of the two holds the target.
Tween RotationTween(TweenKind kind, Transform* target, const Quaternion& to, float duration) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(kind, target, duration, r);
  if (r) {
    // Only a unit quaternion is a pure rotation, so input of another length is scaled here once.
    r->qEnd = glm::normalize(to);
    r->endIsQuaternion = true;
  }
  return t;
}

// A punch has no end value: aux holds the size and direction of the swing, and the offset returns
// to zero by itself. Vibrato is stored as swings per second times one half, so 10 over 1 s makes
// 20 swings in SwingCount.
Tween Punch(TweenKind kind, Transform* target, const Vector3& punch, float duration, int vibrato, float elasticity) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(kind, target, duration, r);
  if (r) {
    r->aux = punch;
    r->vibrato = vibrato;
    r->elasticity = elasticity;
    // Replaces the default OutQuad, which reaches 0.75 at half time and would crowd three quarters
    // of the swings into the first half. A later SetEase still overrides it.
    r->ease = Ease::Linear;
  }
  return t;
}

// Strength is per axis, so a zero component keeps that axis still. As with a punch, the motion
// ends where it began and no end value is set.
Tween Shake(TweenKind kind, Transform* target, float duration, const Vector3& strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(kind, target, duration, r);
  if (r) {
    r->aux = strength;
    r->vibrato = vibrato;
    r->randomness = randomness;
    r->snapping = snapping;
    r->fadeOut = fadeOut;
    // Linear for the same reason as in Punch: swings stay evenly spaced in time.
    r->ease = Ease::Linear;
  }
  return t;
}
}  // namespace

Tween Tween::Move(Transform* t, const Vector3& to, float d) { return VectorTween(TweenKind::Position, t, to, kMaskXYZ, d); }
// The single-axis forms pair OnAxis with the matching mask; index and mask must be changed
// together, or the tween would drive an axis towards a filler zero.
Tween Tween::MoveX(Transform* t, float to, float d) { return VectorTween(TweenKind::Position, t, OnAxis(0, to), kMaskX, d); }
Tween Tween::MoveY(Transform* t, float to, float d) { return VectorTween(TweenKind::Position, t, OnAxis(1, to), kMaskY, d); }
Tween Tween::MoveZ(Transform* t, float to, float d) { return VectorTween(TweenKind::Position, t, OnAxis(2, to), kMaskZ, d); }

// The local forms differ from the world ones only in the kind they pass.
Tween Tween::LocalMove(Transform* t, const Vector3& to, float d) {
  return VectorTween(TweenKind::LocalPosition, t, to, kMaskXYZ, d);
}
Tween Tween::LocalMoveX(Transform* t, float to, float d) {
  return VectorTween(TweenKind::LocalPosition, t, OnAxis(0, to), kMaskX, d);
}
Tween Tween::LocalMoveY(Transform* t, float to, float d) {
  return VectorTween(TweenKind::LocalPosition, t, OnAxis(1, to), kMaskY, d);
}
Tween Tween::LocalMoveZ(Transform* t, float to, float d) {
  return VectorTween(TweenKind::LocalPosition, t, OnAxis(2, to), kMaskZ, d);
}

Tween Tween::Rotate(Transform* t, const Vector3& e, float d, RotateMode mode) {
  return RotationTween(TweenKind::Rotation, t, e, d, mode);
}
Tween Tween::Rotate(Transform* t, const Quaternion& q, float d) { return RotationTween(TweenKind::Rotation, t, q, d); }
Tween Tween::LocalRotate(Transform* t, const Vector3& e, float d, RotateMode mode) {
  return RotationTween(TweenKind::LocalRotation, t, e, d, mode);
}
Tween Tween::LocalRotate(Transform* t, const Quaternion& q, float d) {
  return RotationTween(TweenKind::LocalRotation, t, q, d);
}

// No rotation is worked out here: the record keeps the point in end and the up vector in aux,
// along with the constraint.
Tween Tween::LookAt(Transform* target, const Vector3& point, float d, AxisConstraint constraint, const Vector3& up) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(TweenKind::LookAt, target, d, r);
  if (r) {
    r->end = Vector4(point, 0);
    r->aux = up;
    r->axisConstraint = constraint;
  }
  return t;
}

Tween Tween::Scale(Transform* t, const Vector3& to, float d) { return VectorTween(TweenKind::LocalScale, t, to, kMaskXYZ, d); }
// One factor fills all three axes, so 3 means (3, 3, 3), an end value and not a multiplier unless
// the tween is made relative.
Tween Tween::Scale(Transform* t, float to, float d) { return VectorTween(TweenKind::LocalScale, t, Vector3(to), kMaskXYZ, d); }
Tween Tween::ScaleX(Transform* t, float to, float d) { return VectorTween(TweenKind::LocalScale, t, OnAxis(0, to), kMaskX, d); }
Tween Tween::ScaleY(Transform* t, float to, float d) { return VectorTween(TweenKind::LocalScale, t, OnAxis(1, to), kMaskY, d); }
Tween Tween::ScaleZ(Transform* t, float to, float d) { return VectorTween(TweenKind::LocalScale, t, OnAxis(2, to), kMaskZ, d); }

Tween Tween::PunchPosition(Transform* t, const Vector3& p, float d, int v, float e) {
  return Punch(TweenKind::PunchPosition, t, p, d, v, e);
}
Tween Tween::PunchScale(Transform* t, const Vector3& p, float d, int v, float e) {
  return Punch(TweenKind::PunchScale, t, p, d, v, e);
}
Tween Tween::PunchRotation(Transform* t, const Vector3& p, float d, int v, float e) {
  return Punch(TweenKind::PunchRotation, t, p, d, v, e);
}

Tween Tween::ShakePosition(Transform* t, float d, const Vector3& s, int v, float rnd, bool snap, bool fade) {
  return Shake(TweenKind::ShakePosition, t, d, s, v, rnd, snap, fade);
}
// A single strength applies to all three axes, z included; flat shakes need the vector form with z
// at 0.
Tween Tween::ShakePosition(Transform* t, float d, float s, int v, float rnd, bool snap, bool fade) {
  return Shake(TweenKind::ShakePosition, t, d, Vector3(s), v, rnd, snap, fade);
}
// The fixed false is the snapping flag, which only position shakes let the caller choose.
Tween Tween::ShakeRotation(Transform* t, float d, const Vector3& s, int v, float rnd, bool fade) {
  return Shake(TweenKind::ShakeRotation, t, d, s, v, rnd, false, fade);
}
Tween Tween::ShakeScale(Transform* t, float d, const Vector3& s, int v, float rnd, bool fade) {
  return Shake(TweenKind::ShakeScale, t, d, s, v, rnd, false, fade);
}

}  // namespace engine
