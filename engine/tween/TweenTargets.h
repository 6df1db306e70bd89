#pragma once
// Internal: reading and writing the value a tween animates, for each kind of target. A read or
// write returns false when the target is gone; writes change only the components in the mask.
#include "engine/tween/TweenRecord.h"

namespace engine::tween_targets {

bool ReadVector(const TweenRecord& r, Vector4& out);
bool WriteVector(TweenRecord& r, const Vector4& value);
bool ReadRotation(const TweenRecord& r, Quaternion& out);
bool WriteRotation(TweenRecord& r, const Quaternion& value);
// World position of a transform target (look-at tweens aim from there).
bool ReadWorldPosition(const TweenRecord& r, Vector3& out);

}  // namespace engine::tween_targets
