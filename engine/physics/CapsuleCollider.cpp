/*
 * Holds the capsule's measurements and hands each accepted change to ShapeChanged, which tells the
 * physics world about it while the collider is registered.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  // The sign is dropped, so -0.5 is stored as 0.5; zero stays zero.
  radius_ = std::fabs(value);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height_ = std::fabs(value);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  // Checked before the assignment: a refused value such as 3 leaves the old axis in place and the
  // world is not told of a change.
  if (value < 0 || value > 2) {
    Log::Error("CapsuleCollider on '{}': direction {} is not an axis (0 = X, 1 = Y, 2 = Z)",
               gameObject() ? name() : std::string("?"), value);
    return;
  }
  direction_ = value;
  ShapeChanged();
}

TIPTOE_COMPONENT(CapsuleCollider, Collider) {
  type.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
  type.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
  type.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
  type.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace engine
