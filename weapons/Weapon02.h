#pragma once
// The laser turret: readied, its body rises and a shot is mounted on its pointer; fired, the
// pointer turns to the guard in 0.15 s and the shot flies to it in 0.5 s. A guard inside the
// capsule-shaped volume at the moment of firing is blown away by an explosion; otherwise the
// shot flies one unit past it and the level fails with MISSED. Its overhead indicator is kept
// after a failure.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "weapons/DestroyerPlayer.h"

namespace engine {
class CapsuleCollider;
struct Template;
}  // namespace engine

class Weapon02 : public DestroyerPlayer {
 public:
  engine::Template* m_LaserRay = nullptr;          // scene data: the shot, with a particle effect
  engine::Ref<engine::Transform> m_BodyTurret;     // scene data: raised when readied
  engine::Ref<engine::Transform> m_PointerTurret;  // scene data: turned to the guard; carries the shot
  engine::Template* m_ExplosionEffect = nullptr;   // scene data
  engine::Ref<engine::CapsuleCollider> m_Collider;  // scene data: the hit volume
  engine::Ref<engine::GameObject> m_AOE;           // scene data: marker shown while readied
  engine::Ref<engine::GameObject> m_Laser;         // the mounted shot
  float m_Radius = 6.5f;
  bool m_Exploded = false;  // no operation reads it

  // Only the reach: this weapon does not follow level failures.
  void Start() override;
  void PlayDestroyer(Guard* i_Patroler) override;
  void PrePlayDestroyer(Guard* i_Patroler) override;

  void OnTriggerEnter(engine::Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void explode();
  void stop();
  void actionEffect();
};
