/*
 * Computes the four stops of one axis separately for sprite and rectangle.
 */
#include "app/NineSlice.h"

#include <algorithm>

namespace app {

SliceAxis SliceStops(float rectSize, float spritePixels, float low, float high) {
  SliceAxis axis{{0, 0, 1, 1}, {0, 0, 1, 1}};
  if (spritePixels <= 0 || rectSize <= 0) return axis;
  low = std::clamp(low, 0.0f, spritePixels);
  high = std::clamp(high, 0.0f, spritePixels - low);
  axis.uv = {0, low / spritePixels, 1 - high / spritePixels, 1};
  // Borders 30 and 10 in a size of 20 halve, and the inner stops meet at 0.75.
  const float shrink = low + high > rectSize ? rectSize / (low + high) : 1.0f;
  axis.position = {0, low * shrink / rectSize, 1 - high * shrink / rectSize, 1};
  return axis;
}

}  // namespace app
