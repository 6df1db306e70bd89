#pragma once
// Base of the collision shapes. A collider takes part in physics while it is enabled and its object
// is active: solid (bodies bounce off it, rays hit it) or, with isTrigger, a volume that reports
// overlaps instead of blocking.
//  - Its rigid body is the nearest enabled Rigidbody on its object or a parent (attachedRigidbody).
//    A collider without one is static: physics never moves it, it follows its transform.
//  - Sizes are in the object's local units; the object's world scale scales them (a sphere by its
//    largest axis). Changing a size, the centre, the trigger flag or the transform takes effect for
//    the next query or step.
//  - Trigger calls run once per fixed step, after the simulation: OnTriggerEnter when an overlap
//    starts, OnTriggerStay on every later step while it lasts, OnTriggerExit when the shapes part
//    (or a layer change or a trigger flag turned off ends it). Exits of a step come first, then
//    enters and stays. Each side's enabled behaviours get the call with the collider of the other
//    side: those on the collider's object and, when it differs, on its rigid body's object.
//  - A pair reports only if at least one side has a rigid body, both are not on the same rigid
//    body, at least one is a trigger and their layers collide (Layers::GetCollision).
//  - Disabling a collider, deactivating or destroying its object ends its overlaps silently: no
//    OnTriggerExit to either side, so a flag set by OnTriggerStay stays as it was when the collider
//    was switched off. Switched on again while still inside, it gets OnTriggerEnter again.
//  - Callbacks may disable, destroy or add colliders and objects; changes apply to later steps.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  // The rigid body that moves this collider, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() { isCollider_ = true; }
  // Subclasses call this whenever a size or the centre changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  int worldEntry_ = -1;  // index in the physics world while registered
};

}  // namespace engine
