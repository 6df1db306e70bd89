#pragma once
// Drives a particle effect from the physics steps instead of the frames, so it keeps pace with
// the bodies it decorates whatever the frame rate. Stop() freezes the effect where it is.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace QuorvaneSDKSlim {

class FixedTimeParticleSystem : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> ps;

  // Restarts the effect (with its children) at time 0.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing; }

  void FixedUpdate() override;

 private:
  bool playing = false;
};

}  // namespace QuorvaneSDKSlim
