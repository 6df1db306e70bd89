#pragma once
// The flying saucer: fired, the craft comes down over the guard in 0.55 s, switches on its beam
// and lifts the shrinking guard into itself; the guard is removed and reported destroyed, the
// beam goes out and the craft flies away upwards. It has no hit test and cannot miss.
#include "engine/core/Ref.h"
#include "weapons/DestroyerPlayer.h"

namespace engine {
class ParticleSystem;
}

class Weapon05 : public DestroyerPlayer {
 public:
  engine::Ref<engine::GameObject> m_UFO;            // scene data: the craft's root, which moves
  engine::Ref<engine::GameObject> m_UFOSaucer;      // scene data: the saucer body, hidden until firing
  engine::Ref<engine::ParticleSystem> m_Effect;     // scene data: the beam

  // The base start-up, then the saucer hidden.
  void Start() override;
  void PlayDestroyer(Guard* i_Patroler) override;

 private:
  void actionEffect();
  void depart();
};
