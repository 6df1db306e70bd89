#pragma once
// The directional jet: on firing a particle jet runs forward along a box-shaped trigger volume
// lengthened by 15 units. A target guard caught in the jet within 0.35 s is held still, charred
// over one second and replaced by an explosion; otherwise the level fails with MISSED at 0.35 s.
#include "engine/core/Ref.h"
#include "weapons/DestroyerPlayer.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
struct Template;
}  // namespace engine

class Weapon01 : public DestroyerPlayer {
 public:
  engine::Ref<engine::ParticleSystem> m_ParticleSystem;  // scene data: the jet
  engine::Template* m_ExplosionEffect = nullptr;          // scene data
  engine::Ref<engine::BoxCollider> m_Collider;            // scene data: the jet's trigger volume
  engine::Ref<engine::GameObject> m_AOE;                  // scene data: marker shown while readied
  engine::Ref<engine::GameObject> m_Pinlight;             // scene data: light of the jet
  bool m_WeaponReady = false;  // fired: contacts count from now on
  bool m_Exploded = false;     // the kill has begun; it happens once

  void PlayDestroyer(Guard* i_Patroler) override;
  void PrePlayDestroyer(Guard* i_Patroler) override;

  void OnTriggerEnter(engine::Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(engine::Collider& other) override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void stop();
  void explode();
  void actionEffect();
  void finishKill();
};
