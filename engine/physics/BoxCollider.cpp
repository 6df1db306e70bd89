/*
 * Stores a box's centre and size, reporting each change through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/data/Reflection.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
  // A size of (-2, 1, 3) is kept as (2, 1, 3).
  size_ = glm::abs(value);
  ShapeChanged();
}

TIPTOE_COMPONENT(BoxCollider, Collider) {
  type.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
  type.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace engine
