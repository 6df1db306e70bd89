#pragma once
// What a ray met: the closest hit of Physics::Raycast.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};   // where the ray entered the collider (world)
  Vector3 normal{0, 0, 0};  // the collider's surface normal there, facing the ray
  float distance = 0;       // from the ray's origin to `point`
  Ref<Collider> collider;

  Transform* transform() const;  // the collider's transform, or null when it is gone
  Rigidbody* rigidbody() const;  // the collider's rigid body, or null
};

}  // namespace engine
