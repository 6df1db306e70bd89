#pragma once
// Removes a one-shot effect's object once it has played out, so effects made in a stream (the
// explosions at the end of a level) do not pile up in the scene.
#include "engine/core/Behaviour.h"

class EffectLifetime : public engine::Behaviour {
 public:
  float m_Seconds = 2.0f;  // scene data: how long the effect lives after it appears

  void Start() override;
};
