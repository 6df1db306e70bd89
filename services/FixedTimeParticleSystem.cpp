/*
 * Steps a particle effect by hand from FixedUpdate, for as long as the flag set by Play and
 * cleared by Stop is on.
 */
#include "services/FixedTimeParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(FixedTimeParticleSystem, engine::Behaviour) { type.Field("ps", &FixedTimeParticleSystem::ps); }

void FixedTimeParticleSystem::Play() {
  if (ps) ps->Simulate(0, true, true);
  playing = true;
}

void FixedTimeParticleSystem::Stop() { playing = false; }

void FixedTimeParticleSystem::FixedUpdate() {
  // Restart is false here so that each step adds to the one before.
  if (playing && ps) ps->Simulate(engine::Time::FixedDeltaTime(), true, false);
}

}  // namespace QuorvaneSDKSlim
