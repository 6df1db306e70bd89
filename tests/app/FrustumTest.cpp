/*
 * Checks that frustum culling drops boxes wholly outside the view and keeps those that touch it,
 * using one projection and a table of boxes.
 */
#include <gtest/gtest.h>

#include "app/Frustum.h"

using engine::AxisAlignedBox;
using engine::Vector3;

// A camera at the origin looking along +Z (left-handed), 90 degrees high, square picture.
TEST(Frustum, BoxesOutsideThePictureAreSkippedAndAnyOverlapIsKept) {
  // At 90 degrees the picture reaches as far sideways as the depth: at depth 11 it ends at x = 11,
  // so a box from 9 to 12 straddles the edge and one from 30 is outside.
  const engine::Matrix4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.3f, 100.0f);
  const app::Frustum frustum(projection);
  struct Case {
    AxisAlignedBox box;
    bool visible;
    const char* what;
  };
  const Case cases[] = {
      {{{-1, -1, 9}, {1, 1, 11}}, true, "straight ahead"},
      {{{-1, -1, -11}, {1, 1, -9}}, false, "behind"},
      {{{30, -1, 9}, {32, 1, 11}}, false, "far to the right"},
      {{{9, -1, 9}, {12, 1, 11}}, true, "across the right edge"},
      {{{-1, 20, 9}, {1, 22, 11}}, false, "above"},
      {{{-1, -1, 150}, {1, 1, 160}}, false, "beyond the far plane"},
      {{{-1, -1, -5}, {1, 1, 5}}, true, "around the camera"},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.MayContain(c.box), c.visible) << c.what;
}
