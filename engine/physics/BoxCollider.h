#pragma once
// A box of `size` (local units) centred on `center` in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  const Vector3& size() const { return size_; }
  // Negative sizes count as their absolute value.
  void SetSize(const Vector3& value);

  ColliderShape shape() const override { return ColliderShape::Box; }

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
