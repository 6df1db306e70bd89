#pragma once
// The grid of a sliced image: its corners keep their size and the edges and centre stretch.
// Along each axis four stops split the element's rectangle (as fractions 0..1 of its size) and
// the sprite (as texture coordinates 0..1, from the left and from the bottom). One sprite pixel
// of border covers one canvas unit; when the rectangle is smaller than the two borders together,
// both shrink in proportion, so the corners never overlap.
#include <array>

#include "engine/core/Math.h"

namespace app {

struct SliceAxis {
  std::array<float, 4> position;  // fractions of the rectangle
  std::array<float, 4> uv;        // fractions of the sprite
};

// `low` and `high` are the border widths in sprite pixels (left / right, or bottom / top).
SliceAxis SliceStops(float rectSize, float spritePixels, float low, float high);

}  // namespace app
