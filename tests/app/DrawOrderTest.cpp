#include <gtest/gtest.h>

#include "app/DrawOrder.h"

using app::DrawItem;

namespace {
std::vector<uint32_t> Indices(const std::vector<DrawItem>& items) {
  std::vector<uint32_t> out;
  for (const DrawItem& d : items) out.push_back(d.index);
  return out;
}
}  // namespace

TEST(DrawOrder, TransparentSurfacesGoFarthestFirstWithinTheirSortingOrder) {
  // A footprint far away, a cone near by, a UI-like sprite ordered on top, and two at equal depth.
  std::vector<DrawItem> items = {
      {5.0f, 0, 0}, {20.0f, 0, 1}, {1.0f, 10, 2}, {12.0f, 0, 3}, {12.0f, 0, 4}, {30.0f, -1, 5},
  };
  app::SortTransparentBackToFront(items);
  EXPECT_EQ(Indices(items), (std::vector<uint32_t>{5, 1, 3, 4, 0, 2}));
}

TEST(DrawOrder, OpaqueSurfacesGoNearestFirstAndTiesKeepTheirOrder) {
  std::vector<DrawItem> items = {{8.0f, 0, 0}, {2.0f, 0, 1}, {8.0f, 0, 2}, {-1.0f, 0, 3}};
  app::SortOpaqueFrontToBack(items);
  EXPECT_EQ(Indices(items), (std::vector<uint32_t>{3, 1, 0, 2}));
}
