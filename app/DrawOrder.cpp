#include "app/DrawOrder.h"

#include <algorithm>

namespace app {

// std::sort with the index as the last key: stable without stable_sort's scratch buffer.
void SortOpaqueFrontToBack(std::vector<DrawItem>& items) {
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.index < b.index;
  });
}

void SortTransparentBackToFront(std::vector<DrawItem>& items) {
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.index < b.index;
  });
}

}  // namespace app
