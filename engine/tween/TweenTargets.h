#pragma once
// Internal: reading and writing the value a tween animates, for each kind of target. A read or
// write returns false when the target is gone; writes change only the components in the mask.
#include "engine/tween/TweenRecord.h"

namespace engine::tween_targets {

// The target object of `r` now: null when it is gone or `r` has none (a material, a getter).
// Playback resolves it once a frame and hands it to the reads and writes below.
inline Object* Target(const TweenRecord& r) {
  return r.targetGeneration == 0 ? nullptr : ObjectRegistry::Instance().Resolve(r.targetSlot, r.targetGeneration);
}

// `target` is Target(r), taken after the last callback that could have destroyed it.
bool ReadVector(const TweenRecord& r, Object* target, Vector4& out);
bool WriteVector(TweenRecord& r, Object* target, const Vector4& value);
bool ReadRotation(const TweenRecord& r, Object* target, Quaternion& out);
bool WriteRotation(TweenRecord& r, Object* target, const Quaternion& value);
// World position of a transform target (look-at tweens aim from there).
bool ReadWorldPosition(const TweenRecord& r, Object* target, Vector3& out);

}  // namespace engine::tween_targets
