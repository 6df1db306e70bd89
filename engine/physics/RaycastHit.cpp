/*
 * Resolves the hit's collider reference on each call, so a destroyed collider gives null instead
 * of a dangling pointer.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const {
  Collider* c = collider.Get();
  return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.Get();
  return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace engine
