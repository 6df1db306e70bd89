/*
 * Spins a transform in step with frame time, so the rate doesn't depend on the frame rate: (0, 1,
 * 0) at Speed 90 turns 45 degrees in half a second.
 */
#include "ui/SimpleRotatorV2.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(SimpleRotatorV2, engine::Behaviour) {
  type.Field("Speed", &SimpleRotatorV2::Speed);
  type.Field("RotationVector", &SimpleRotatorV2::RotationVector);
}

void SimpleRotatorV2::Update() {
  transform()->Rotate(RotationVector * Speed * engine::Time::DeltaTime(), engine::Space::Self);
}
