/*
 * Connects a collider to the PhysicsWorld: enabling registers it, disabling unregisters it, and
 * worldEntry_ tells whether it is registered in between.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
  // Normally unregistered by OnDisable; this covers a collider torn down some other way.
  if (worldEntry_ >= 0 && Runtime::HasCurrent())
    if (auto* world = Runtime::Current().Module<PhysicsWorld>()) world->Unregister(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // Null therefore also comes back for an unregistered collider, whatever bodies its parents have.
  if (worldEntry_ < 0) return nullptr;
  return PhysicsWorld::Current().AttachedBody(*this);
}

void Collider::OnEnable() { PhysicsWorld::Current().Register(*this); }
void Collider::OnDisable() { PhysicsWorld::Current().Unregister(*this); }

void Collider::ShapeChanged() {
  // Setters may run before registration; the values are then just stored, with no world entry to
  // refresh.
  if (worldEntry_ >= 0) PhysicsWorld::Current().ColliderChanged(*this);
}

TIPTOE_COMPONENT(Collider, Behaviour) { type.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger); }

}  // namespace engine
