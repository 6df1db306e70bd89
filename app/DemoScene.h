#pragma once
// A small scene built in code for developing and measuring the renderer without the game: a
// ground, a few boxes, a capsule, a sweeping transparent wedge (rebuilt every frame, like a
// guard's vision cone), a puff of particles, a camera and a sun.
#include "engine/core/Math.h"

namespace app {

// The ground's colour, which the screenshot check looks for.
inline constexpr engine::Color kDemoGroundColor{0.42f, 0.68f, 0.47f, 1.0f};

// Builds the scene in the current Runtime.
void BuildDemoScene();

}  // namespace app
