/*
 * Checks the shapes that FillFan produces for partly filled images, in a unit square with y
 * pointing up. The fan is a list of points whose triangles all start at the first one. FanArea
 * measures how much is filled and Covers tells whether a given point is, so the tests do not
 * depend on the exact corner points or their winding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/ImageFill.h"

using engine::FillMethod;
using engine::Vector2;

namespace {

// Area of the fan (its triangles share out[0]).
float FanArea(const std::vector<Vector2>& fan) {
  float area = 0;
  // Writing i + 1 < size() instead of i < size() - 1 keeps an empty fan from wrapping the unsigned
  // size; it gives area 0.
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    const Vector2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
    area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

bool Covers(const std::vector<Vector2>& fan, const Vector2& p) {
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    const Vector2 a = fan[0], b = fan[i], c = fan[i + 1];
    const float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    // Each d tells on which side of one edge p lies. Mixed signs mean outside, whichever way the
    // triangle winds, and a point on an edge counts as covered.
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

}  // namespace

TEST(ImageFill, SweepsCoverTheirShareOfTheRectangleWhereTheShareIsExact) {
  for (FillMethod method : {FillMethod::Radial360, FillMethod::Radial180, FillMethod::Radial90})
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false})
        for (float amount : {0.125f, 0.25f, 0.5f, 0.875f, 1.0f}) {
          std::vector<Vector2> fan;
          app::FillFan(method, origin, clockwise, amount, fan);
          // Sweeps about an edge or a corner cover their share exactly only at half and full turn.
          const bool exact = method == FillMethod::Radial360 || amount == 0.5f || amount == 1.0f;
          if (!exact) continue;
          // An eighth of a turn about the centre, from the middle of a side to a corner, is a
          // triangle of 0.5 x 0.5 / 2 = 0.125.
          EXPECT_NEAR(FanArea(fan), amount, 1e-4f) << int(method) << " " << origin << " " << clockwise << " " << amount;
        }
}

TEST(ImageFill, AClockwiseRingFromTheTopFillsTheRightSideFirst) {
  std::vector<Vector2> fan;
  app::FillFan(FillMethod::Radial360, 2, true, 0.25f, fan);
  EXPECT_TRUE(Covers(fan, {0.8f, 0.8f}));
  EXPECT_FALSE(Covers(fan, {0.2f, 0.8f}));
  EXPECT_FALSE(Covers(fan, {0.8f, 0.2f}));
  // The same vector is used again, so FillFan has to replace its contents; leftovers from the
  // clockwise fan would still cover the upper right.
  app::FillFan(FillMethod::Radial360, 2, false, 0.25f, fan);
  EXPECT_TRUE(Covers(fan, {0.2f, 0.8f}));
  EXPECT_FALSE(Covers(fan, {0.8f, 0.8f}));
  // From the bottom, clockwise on screen runs through the left side.
  app::FillFan(FillMethod::Radial360, 0, true, 0.25f, fan);
  EXPECT_TRUE(Covers(fan, {0.2f, 0.2f}));
  EXPECT_FALSE(Covers(fan, {0.8f, 0.2f}));
}

TEST(ImageFill, BarsFillFromTheirOriginAndNothingShowsAtZero) {
  std::vector<Vector2> fan;
  app::FillFan(FillMethod::Horizontal, 0, true, 0.3f, fan);
  EXPECT_TRUE(Covers(fan, {0.1f, 0.5f}));
  EXPECT_FALSE(Covers(fan, {0.5f, 0.5f}));
  // Origin 1 fills downwards from the top: 0.3 covers y from 0.7 to 1.
  app::FillFan(FillMethod::Vertical, 1, true, 0.3f, fan);
  EXPECT_TRUE(Covers(fan, {0.5f, 0.9f}));
  EXPECT_FALSE(Covers(fan, {0.5f, 0.5f}));
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Radial360, FillMethod::Radial90}) {
    app::FillFan(method, 0, true, 0.0f, fan);
    EXPECT_TRUE(fan.empty());
  }
}
