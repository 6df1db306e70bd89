#include <gtest/gtest.h>

#include "app/NineSlice.h"

using app::SliceStops;

TEST(NineSlice, BordersKeepTheirSizeAndTheMiddleStretches) {
  struct Case {
    float rect, sprite, low, high;
    std::array<float, 4> position, uv;
  } cases[] = {
      {200, 96, 40, 40, {0, 0.2f, 0.8f, 1}, {0, 40 / 96.f, 56 / 96.f, 1}},
      {96, 96, 40, 40, {0, 40 / 96.f, 56 / 96.f, 1}, {0, 40 / 96.f, 56 / 96.f, 1}},  // drawn at its own size
      {40, 96, 40, 40, {0, 0.5f, 0.5f, 1}, {0, 40 / 96.f, 56 / 96.f, 1}},            // too small: borders shrink
      {100, 50, 10, 0, {0, 0.1f, 1, 1}, {0, 0.2f, 1, 1}},                            // one border only
      {100, 50, 0, 0, {0, 0, 1, 1}, {0, 0, 1, 1}},                                   // no border: one stretched quad
      {100, 50, 80, 80, {0, 0.5f, 1, 1}, {0, 1, 1, 1}},  // borders wider than the sprite: kept within it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rect << " " << c.sprite << " " << c.low << " " << c.high);
    const app::SliceAxis axis = SliceStops(c.rect, c.sprite, c.low, c.high);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(axis.position[i], c.position[i], 1e-5) << i;
      EXPECT_NEAR(axis.uv[i], c.uv[i], 1e-5) << i;
    }
  }
}
