/*
 * Runs the screenshot checks on pictures painted in memory, whose right answers can be worked out
 * by hand. Frame builds a background of sky, shaded ground and scattered objects, and Paint lays
 * coloured rectangles over it to act as a character, an icon or a shadow. The tests then compare
 * the measured shares and row spans with the painted geometry, so changing a size or colour in
 * either helper shifts the expected numbers.
 */
#include <gtest/gtest.h>

#include "ImageCheck.h"

using imagecheck::Image;
using imagecheck::Rgb;

namespace {

// A frame of sky above and shaded ground below, with a few objects in between.
Image Frame(Rgb ground, int width = 60, int height = 100) {
  Image image{width, height, std::vector<uint8_t>(size_t(width * height * 3))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &image.rgb[size_t((y * width + x) * 3)];
      if (y < height / 3) {
        p[0] = 140; p[1] = 190; p[2] = 235;  // sky
      } else if ((x / 6 + y / 6) % 7 == 0) {
        // The condition picks 6-pixel squares along diagonals, about one in seven, and the colour
        // changes with x and y so that the frame has many distinct colours.
        p[0] = uint8_t(20 + x * 3); p[1] = uint8_t(y * 2); p[2] = uint8_t(90 + x);  // objects
      } else {
        // The light runs from about 0.68 at the top of the ground to 0.95 at the bottom, inside
        // the 0.3 to 1.6 brightness range that ShareOfColour accepts by default.
        const float light = 0.55f + 0.4f * float(y) / float(height);  // the ground as a light shades it
        p[0] = uint8_t(ground.r * light * 255); p[1] = uint8_t(ground.g * light * 255); p[2] = uint8_t(ground.b * light * 255);
      }
    }
  return image;
}

}  // namespace

TEST(ScreenshotCheck, FindsTheGroundColourUnderAnyShadingOfTheLight) {
  const Rgb ground{0.42f, 0.68f, 0.47f};
  const Image image = Frame(ground);
  EXPECT_GT(imagecheck::ShareOfColour(image, ground), 0.4);
  EXPECT_FALSE(imagecheck::LooksBlank(image));
}

TEST(ScreenshotCheck, AnotherLevelsGroundDoesNotPassForThisOne) {
  const Image image = Frame({0.80f, 0.55f, 0.32f});
  EXPECT_LT(imagecheck::ShareOfColour(image, {0.42f, 0.68f, 0.47f}), 0.01);
}

TEST(ScreenshotCheck, AClearedScreenIsBlankEvenInTheGroundColour) {
  Image flat{60, 100, {}};
  // 107, 173, 120 is the ground colour 0.42, 0.68, 0.47 times 255, rounded. The colour is right,
  // yet one colour covers the whole frame.
  for (int i = 0; i < 6000; ++i) flat.rgb.insert(flat.rgb.end(), {107, 173, 120});
  EXPECT_TRUE(imagecheck::LooksBlank(flat));
  Image black{60, 100, std::vector<uint8_t>(18000, 0)};
  EXPECT_TRUE(imagecheck::LooksBlank(black));
  EXPECT_EQ(imagecheck::ShareOfColour(black, {0.42f, 0.68f, 0.47f}), 0.0);
}

TEST(ScreenshotCheck, AFlatShadedSceneOfAFewColoursIsAPicture) {
  // Sky, two walls, ground and a crate, each one flat colour.
  Image image{50, 100, {}};
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) {
      const uint8_t sky[3] = {30, 36, 51}, wall[3] = {70, 55, 90}, shade[3] = {50, 40, 66}, ground[3] = {190, 165, 134},
                    crate[3] = {170, 100, 70};
      // The order of the tests matters: sky wins over the walls in the top ten rows. Ground keeps
      // 40 x 90 - 7 x 9 = 3537 of 5000 pixels, about 71%, below the 90% that counts as blank, and
      // five colours pass the minimum of four.
      const uint8_t* c = y < 10 ? sky : x < 5 ? wall : x >= 45 ? shade : (x > 20 && x < 28 && y > 40 && y < 50) ? crate : ground;
      image.rgb.insert(image.rgb.end(), c, c + 3);
    }
  EXPECT_FALSE(imagecheck::LooksBlank(image));
  EXPECT_GT(imagecheck::ShareOfColour(image, {0.86f, 0.74f, 0.6f}), 0.5);
}

TEST(ScreenshotCheck, ColoursAreReadAsFractionsOrHex) {
  Rgb c;
  ASSERT_TRUE(imagecheck::ParseColour("0.42,0.68,0.47", c));
  EXPECT_FLOAT_EQ(c.g, 0.68f);
  ASSERT_TRUE(imagecheck::ParseColour("#6BAD78", c));
  EXPECT_FLOAT_EQ(c.r, 107 / 255.0f);
  // With four numbers the last part is "0.5,0.1"; stof stops at the comma, and the unread rest
  // causes the refusal.
  for (const char* bad : {"", "0.4,0.6", "0.4,0.6,1.2", "#6BAD7", "#6BAD7G", "a,b,c", "0.4,0.6,0.5,0.1"})
    EXPECT_FALSE(imagecheck::ParseColour(bad, c)) << bad;
}

namespace {
// The right and bottom ends are exclusive. Nothing is clipped, so the rectangle must lie inside
// the image.
void Paint(Image& image, int x0, int y0, int x1, int y1, Rgb colour, float light = 1.0f) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = &image.rgb[size_t((y * image.width + x) * 3)];
      p[0] = uint8_t(colour.r * light * 255); p[1] = uint8_t(colour.g * light * 255); p[2] = uint8_t(colour.b * light * 255);
    }
}
}  // namespace

TEST(ScreenshotCheck, TheCharactersHeightSpansItsShadedPartsAndIgnoresStrayPixelsAndOtherThings) {
  const Rgb ground{0.76, 0.64, 0.5}, player{0.22, 0.56, 0.98};
  Image image = Frame(ground);
  Paint(image, 22, 36, 28, 38, player, 1.0f);   // the cap, over a face of another colour
  Paint(image, 20, 40, 30, 50, player, 1.0f);   // lit torso
  Paint(image, 20, 50, 30, 55, player, 0.5f);   // the legs in shade
  Paint(image, 5, 90, 7, 91, player);           // two stray pixels far below
  Paint(image, 40, 2, 50, 6, player);           // an icon of the same colour far above
  // The cap ends at row 37 and the torso starts at row 40. That distance of 3 equals the allowed
  // gap (0.03 x 100), so they join into rows 36 to 54, which gives 19 / 100. The two stray pixels
  // miss the minimum of three per row, and the icon is a separate, shorter span.
  EXPECT_NEAR(imagecheck::HeightOfColour(image, player), 0.19, 1e-9);
  EXPECT_NEAR(imagecheck::RowsOfColour(image, player).top, 0.36, 1e-9);
  EXPECT_NEAR(imagecheck::RowsOfColour(image, player).bottom, 0.55, 1e-9);
  EXPECT_EQ(imagecheck::HeightOfColour(Frame(ground), player), 0.0);
  EXPECT_LT(imagecheck::RowsOfColour(Frame(ground), player).top, 0.0);
}

TEST(ScreenshotCheck, FramesDifferWhereAShadowFallsAndNotForRoundingNoise) {
  const Rgb ground{0.76, 0.64, 0.5};
  const Image lit = Frame(ground);
  Image shaded = lit, noisy = lit;
  Paint(shaded, 0, 60, 30, 80, ground, 0.5f);  // a shadow over a tenth of the frame
  // A step of 7 bytes reaches all three channels in turn. The change of 3 stays under the default
  // threshold of 12, and the min keeps bright bytes from wrapping round to 0.
  for (size_t i = 0; i < noisy.rgb.size(); i += 7) noisy.rgb[i] = uint8_t(std::min(255, noisy.rgb[i] + 3));
  EXPECT_NEAR(imagecheck::ShareDiffering(lit, shaded), 0.1, 0.02);
  EXPECT_EQ(imagecheck::ShareDiffering(lit, noisy), 0.0);
  EXPECT_EQ(imagecheck::ShareDiffering(lit, Frame(ground, 60, 90)), 1.0);
}
