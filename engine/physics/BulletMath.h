/*
 * Converts vectors, quaternions and poses by copying components, without changing axes or units.
 */
#pragma once
// Conversions between the engine's glm values and Bullet's (single precision).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine {

inline btVector3 ToBullet(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// The order differs on purpose: this constructor takes w first, while Bullet's takes it last.
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(const Quaternion& q, const Vector3& p) { return btTransform(ToBullet(q), ToBullet(p)); }

}  // namespace engine
