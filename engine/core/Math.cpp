/*
 * Converts between Euler angles and quaternions, and measures or steps angles, vectors and
 * scalars. The functions keep no state. Inputs that would break the maths, such as near-zero
 * vectors or cosines rounded past 1, are mostly caught before the division or inverse function
 * that they would upset.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion EulerToQuaternion(const Vector3& e) {
  const Quaternion qx = glm::angleAxis(glm::radians(e.x), Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(glm::radians(e.y), Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(glm::radians(e.z), Vector3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Rounding noise just below zero would otherwise show as almost 360: -0.0001 becomes 0, while
  // -90 becomes 270.
  if (d >= 359.9995f) d = 0;
  return d;
}

Vector3 QuaternionToEuler(const Quaternion& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Column-major: m[col][row]. For R = Ry * Rx * Rz, row 1 of column 2 is -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    // At x = 90 or -90 degrees, y and z turn about the same axis, so only their combination is
    // known. With z taken as 0, column 0 is (cos y, 0, -sin y), which yields y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return kIdentityRotation;
  const Vector3 f = glm::normalize(forward);
  Vector3 u = up;
  // An up vector parallel to the view direction leaves the roll undefined. Looking along (0, 1, 0)
  // with the default up switches to (0, 0, 1).
  if (std::abs(glm::dot(glm::normalize(u), f)) > 0.9999f) u = std::abs(f.y) < 0.9f ? Vec3::up : Vec3::forward;
  return glm::quatLookAtLH(f, u);
}

float Angle(const Vector3& a, const Vector3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float unsignedAngle = Angle(from, to);
  // A zero product counts as positive. From +Z to +X about +Y the cross product is +Y, so the
  // result is +90.
  const float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 d = target - current;
  const float dist = glm::length(d);
  // Returning the target itself avoids overshoot and rounding drift. The second test keeps the
  // division below off zero even for a negative step.
  if (dist <= maxDistanceDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDistanceDelta;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
  if (angle < 1e-4f) return to;
  const float t = std::min(1.0f, maxDegreesDelta / angle);
  return glm::slerp(from, to, t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Rounding down also wraps negatives upwards: Repeat(-1, 3) is -1 + 3 = 2.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Picks the shorter way round: from 10 to 350 the wrapped difference 340 becomes -20, and from
  // 350 to 10 it is 20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace engine
