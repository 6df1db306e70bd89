#pragma once
// The one seeded generator behind every draw of the game.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::Random {

void InitState(uint32_t seed);
// Uniform integer in [min, max); returns min when max <= min.
int Range(int min, int max);
// Uniform float in [min, max].
float Range(float min, float max);
float value();  // [0, 1]
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Vector2 insideUnitCircle();

}  // namespace engine::Random
