#pragma once
// The order in which one camera draws what it sees.
//  - Opaque surfaces go nearest first, so the depth test rejects hidden pixels early (this is what
//    keeps software rendering fast).
//  - Transparent surfaces and sprites go after them, by sorting order (higher on top), then
//    farthest first, so blending composes them back to front. Equal keys keep their list order.
#include <cstdint>
#include <vector>

namespace app {

struct DrawItem {
  float depth = 0;        // distance along the camera's view axis
  int sortingOrder = 0;   // transparent only
  uint32_t index = 0;     // the item's place in the caller's list
};

void SortOpaqueFrontToBack(std::vector<DrawItem>& items);
void SortTransparentBackToFront(std::vector<DrawItem>& items);

}  // namespace app
