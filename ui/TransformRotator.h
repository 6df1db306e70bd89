#pragma once
// Turns its object about one of its own axes at a constant number of rotations a minute.
#include "engine/core/Behaviour.h"

enum class RotationAxis { X = 0, Y = 1, Z = 2 };

class TransformRotator : public engine::Behaviour {
 public:
  void Update() override;

 private:
  friend struct TransformRotatorFields;
  float m_RotationsPerMinute = 0;
  bool m_IsCounterClockWise = false;
  RotationAxis m_RotationAxis = RotationAxis::X;
};
