#pragma once
// A capsule around `center`: a cylinder of `radius` with half-sphere caps, `height` long from cap
// to cap (caps included), along the local axis `direction` (0 = X, 1 = Y, 2 = Z). A height below
// twice the radius gives a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  int direction() const { return direction_; }
  // Values outside 0..2 are refused with a logged error.
  void SetDirection(int value);

  ColliderShape shape() const override { return ColliderShape::Capsule; }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
