#pragma once
// Shapes of punches and shakes: an offset from the start value for a time progress 0..1.
// Both start and end at zero offset, so the animated value always comes back to where it was.
//  - vibrato: oscillations per second of the tween (at least two swings are made);
//  - elasticity 0..1: how far a punch swings back past the start (0 = never, 1 = as far as the punch);
//  - randomness 0..180 degrees: how far each shake direction may stray from the opposite of the last;
//  - fadeOut: shakes grow weaker towards the end (otherwise full strength until the last swing).
// Shake directions come from `seed`, so a shake replays the same way for the same seed.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

int SwingCount(int vibrato, float duration);
Vector3 PunchOffset(const Vector3& punch, float progress, int swings, float elasticity);
Vector3 ShakeOffset(const Vector3& strength, float progress, int swings, float randomness, bool fadeOut, uint32_t seed);

}  // namespace engine
