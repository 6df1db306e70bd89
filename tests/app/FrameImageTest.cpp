/*
 * Checks two helpers for captured frames with hand-made data: the row flip on small numbered
 * images, and the frame rate meter on invented frame times, so no window or clock is needed.
 */
#include <gtest/gtest.h>

#include "app/FrameRateMeter.h"
#include "app/Screenshot.h"

TEST(Screenshot, FlippingRowsTurnsTheBottomRowIntoTheTopOne) {
  for (int height : {1, 2, 3, 4}) {
    const int width = 2, channels = 3;
    std::vector<uint8_t> pixels;
    // Row r holds the bytes 10r to 10r + 5, so no two bytes are equal and a misplaced one shows.
    // Odd heights have a middle row that must stay put.
    for (int row = 0; row < height; ++row)
      for (int i = 0; i < width * channels; ++i) pixels.push_back(uint8_t(row * 10 + i));
    std::vector<uint8_t> flipped = pixels;
    app::FlipRows(flipped, width, height, channels);
    for (int row = 0; row < height; ++row)
      for (int i = 0; i < width * channels; ++i)
        EXPECT_EQ(flipped[size_t(row * width * channels + i)], pixels[size_t((height - 1 - row) * width * channels + i)])
            << "height " << height << " row " << row;
  }
}

TEST(FrameRateMeter, ReportsTheMedianSoAFewSlowFramesDoNotSkewIt) {
  app::FrameRateMeter meter(1.0);
  const double frame = 1.0 / 32;  // exact in binary, so the window ends on a known frame
  meter.AddFrame(0.5);             // a level load
  // 0.5 + 15/32 = 0.96875 s is still short of the one-second window; the sixteenth short frame
  // brings it to exactly 1.
  for (int i = 0; i < 15; ++i) meter.AddFrame(frame);
  EXPECT_FALSE(meter.Done());
  meter.AddFrame(frame);
  EXPECT_TRUE(meter.Done());
  EXPECT_DOUBLE_EQ(meter.MedianFps(), 32.0);
  const size_t frames = meter.frameCount();
  meter.AddFrame(frame);  // past the window: not counted
  EXPECT_EQ(meter.frameCount(), frames);
}

TEST(FrameRateMeter, HasNoRateBeforeAnyFrame) { EXPECT_EQ(app::FrameRateMeter(10).MedianFps(), 0.0); }
