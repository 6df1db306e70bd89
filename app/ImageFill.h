#pragma once
// The part of a filled image that shows, as a fan of triangles in the unit square of its rectangle
// ((0, 0) bottom-left, (1, 1) top-right): out[0] is the fan's centre and triangles are
// (out[0], out[i], out[i + 1]). Radial sweeps turn about the centre (360), the middle of an edge
// (180) or a corner (90) named by the origin, clockwise on screen unless told otherwise:
//  - Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts);
//  - Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge it turns about);
//  - Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about);
//  - bars: 0 fills from the left / bottom, 1 from the right / top.
// Empty when nothing shows. The outline is exact: the square's corners inside the sweep are points.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace app {

void FillFan(engine::FillMethod method, int origin, bool clockwise, float amount, std::vector<engine::Vector2>& out);

}  // namespace app
