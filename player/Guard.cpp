/*
 * Holds the kill steps that guard kinds share: an override of DestroyGuard calls Kill with its own
 * field of view.
 */
#include "player/Guard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "player/FieldOfView.h"

void Guard::DestroyGuard(std::function<void()> i_Action) {}

void Guard::Kill(FieldOfView* i_FieldOfView, const std::function<void()>& i_Action) {
  // A killed guard is no longer a guard for layer-based tests.
  gameObject()->SetLayer(engine::Layers::NameToLayer("Default"));
  SetEnabled(false);
  if (i_FieldOfView) i_FieldOfView->DestroyFOV();
  // Once it is not kinematic, the body responds to forces and gravity.
  if (m_RigidBody) m_RigidBody->SetIsKinematic(false);
  // Runs last, so the weapon's step finds the body already handed to physics.
  if (i_Action) i_Action();
}

TIPTOE_COMPONENT(Guard, engine::Behaviour) {
  type.Field("m_RigidBody", &Guard::m_RigidBody);
  type.Field("m_MeshRenderer", &Guard::m_MeshRenderer);
}
