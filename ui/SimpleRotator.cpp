/*
 * Spins a transform at a steady rate. The three engine callbacks each pass their own moment and
 * time step to Turn, which acts only for the moment chosen in UpdateType, so a single callback
 * does the turning.
 */
#include "ui/SimpleRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

TIPTOE_ENUM(eUpdateType, {{"PerFrame", 0}, {"PerPhysicsStep", 1}, {"AfterFrame", 2}});

QUORVANE_COMPONENT(SimpleRotator, engine::Behaviour) {
  type.Field("UpdateType", &SimpleRotator::UpdateType);
  type.Field("Speed", &SimpleRotator::Speed);
  type.Field("RotationVector", &SimpleRotator::RotationVector);
}

void SimpleRotator::Update() { Turn(eUpdateType::PerFrame, engine::Time::DeltaTime()); }
void SimpleRotator::FixedUpdate() { Turn(eUpdateType::PerPhysicsStep, engine::Time::FixedDeltaTime()); }
void SimpleRotator::LateUpdate() { Turn(eUpdateType::AfterFrame, engine::Time::DeltaTime()); }

// With RotationVector (0, 1, 0), Speed 90 and a step of 0.02 s, the turn is 1.8 degrees about the
// object's own Y axis.
void SimpleRotator::Turn(eUpdateType i_When, float i_Step) {
  if (UpdateType == i_When) transform()->Rotate(RotationVector * Speed * i_Step, engine::Space::Self);
}

}  // namespace QuorvaneSDKSlim
