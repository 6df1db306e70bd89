#pragma once
// Turns its object by RotationVector x Speed degrees a second about its own axes, every frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class SimpleRotatorV2 : public engine::Behaviour {
 public:
  float Speed = 0;
  engine::Vector3 RotationVector{0, 0, 0};

  void Update() override;
};
