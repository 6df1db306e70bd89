#pragma once
// Turns its object by RotationVector x Speed degrees a second about its own axes, every frame,
// every physics step or after every frame's updates.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace QuorvaneSDKSlim {

enum class eUpdateType { PerFrame = 0, PerPhysicsStep = 1, AfterFrame = 2 };

class SimpleRotator : public engine::Behaviour {
 public:
  eUpdateType UpdateType = eUpdateType::PerFrame;
  float Speed = 0;
  engine::Vector3 RotationVector{0, 0, 0};

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void Turn(eUpdateType i_When, float i_Step);
};

}  // namespace QuorvaneSDKSlim
