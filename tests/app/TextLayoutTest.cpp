#include <gtest/gtest.h>

#include <cstdlib>

#include "app/TextLayout.h"

using engine::TextAnchor;
using engine::Vector2;

namespace {

class TextLayoutWithTheShippedFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* assets = std::getenv("TIPTOE_ASSETS");
    const std::string root = assets ? assets : TIPTOE_SOURCE_DIR "/assets";
    std::string error;
    loaded = font.Load(root + "/fonts/DejaVuSans-Bold.ttf", error);
    ASSERT_TRUE(loaded) << error;
  }
  static Vector2 Min(const std::vector<app::GlyphQuad>& q) {
    Vector2 m(1e9f);
    for (const auto& g : q) m = glm::min(m, g.min);
    return m;
  }
  static Vector2 Max(const std::vector<app::GlyphQuad>& q) {
    Vector2 m(-1e9f);
    for (const auto& g : q) m = glm::max(m, g.max);
    return m;
  }
  static inline app::FontAtlas font;
  static inline bool loaded = false;
  app::TextLayout layout;
};

}  // namespace

TEST_F(TextLayoutWithTheShippedFont, AnchorsPlaceTheTextInsideItsRectangle) {
  const Vector2 rectMin(0, 0), rectSize(1000, 400);
  const auto left = layout.Layout(font, "Level 01", 72, TextAnchor::UpperLeft, rectMin, rectSize);
  ASSERT_EQ(left.size(), 7u);  // the space draws nothing
  EXPECT_NEAR(Min(left).x, 0, 10);
  EXPECT_LE(Max(left).y, 400.5f);
  EXPECT_GT(Max(left).y, 400 - 72);

  const auto centre = layout.Layout(font, "Level 01", 72, TextAnchor::MiddleCenter, rectMin, rectSize);
  EXPECT_NEAR((Min(centre).x + Max(centre).x) * 0.5f, 500, 10);
  EXPECT_NEAR((Min(centre).y + Max(centre).y) * 0.5f, 200, 20);

  const auto right = layout.Layout(font, "Level 01", 72, TextAnchor::LowerRight, rectMin, rectSize);
  EXPECT_NEAR(Max(right).x, 1000, 10);
  EXPECT_GE(Min(right).y, -0.5f);
  EXPECT_LT(Min(right).y, 72);
}

TEST_F(TextLayoutWithTheShippedFont, LongLinesBreakBetweenWordsAndNewlinesAlwaysBreak) {
  layout.Layout(font, "Level 12 Cleared!", 72, TextAnchor::MiddleCenter, {0, 0}, {2000, 400});
  EXPECT_EQ(layout.lineCount(), 1);
  const auto narrow = layout.Layout(font, "Level 12 Cleared!", 72, TextAnchor::UpperLeft, {0, 0}, {400, 400});
  EXPECT_EQ(layout.lineCount(), 2);
  EXPECT_LE(Max(narrow).x, 400.5f);
  layout.Layout(font, "one\ntwo\n\nfour", 36, TextAnchor::UpperLeft, {0, 0}, {2000, 400});
  EXPECT_EQ(layout.lineCount(), 4);
  // A word wider than the rectangle keeps a line of its own.
  layout.Layout(font, "Unbreakable", 72, TextAnchor::UpperLeft, {0, 0}, {50, 400});
  EXPECT_EQ(layout.lineCount(), 1);
}

TEST(Utf8Decoding, BrokenSequencesBecomeQuestionMarks) {
  std::vector<uint32_t> out;
  app::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC", out);  // A, e acute, euro sign
  EXPECT_EQ(out, (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
  app::DecodeUtf8("\xC3", out);  // cut short
  EXPECT_EQ(out, (std::vector<uint32_t>{'?'}));
  app::DecodeUtf8("\xFFok\xC3(", out);
  EXPECT_EQ(out, (std::vector<uint32_t>{'?', 'o', 'k', '?', '('}));
}
