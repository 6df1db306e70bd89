#pragma once
// A sphere of `radius` (local units) around `center` in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  float radius() const { return radius_; }
  // Negative radii count as their absolute value.
  void SetRadius(float value);

  ColliderShape shape() const override { return ColliderShape::Sphere; }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace engine
