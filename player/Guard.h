#pragma once
// Base of both guard kinds. Weapons reach a guard's body through it and kill it with
// DestroyGuard; the base itself does nothing on a kill.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class MeshRenderer;
}  // namespace engine
class FieldOfView;

class Guard : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> m_RigidBody;        // the guard's body (scene data)
  engine::Ref<engine::MeshRenderer> m_MeshRenderer;  // the body's renderer, recoloured by weapons (scene data)

  engine::Ref<engine::Rigidbody> Rigidbody() const { return m_RigidBody; }
  engine::Ref<engine::MeshRenderer> BodyMeshRenderer() const { return m_MeshRenderer; }

  // Kills the guard; the weapon passes its own finishing step as i_Action.
  virtual void DestroyGuard(std::function<void()> i_Action);

 protected:
  // The kill shared by both kinds: off the guard layers, patrol stopped, cone closed, body
  // handed to physics, then the weapon's own step.
  void Kill(FieldOfView* i_FieldOfView, const std::function<void()>& i_Action);
};
