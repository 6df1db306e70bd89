/*
 * Setters store the sphere's new centre or radius before calling ShapeChanged, so that whatever
 * reacts to the change reads the new value, not the old.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/data/Reflection.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius_ = std::fabs(value);
  ShapeChanged();
}

TIPTOE_COMPONENT(SphereCollider, Collider) {
  type.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
  type.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace engine
