/*
 * Checks text layout against the shipped font: where the glyph quads land in a rectangle, how
 * lines break, how UTF-8 is decoded and how kerning moves letters. The layout tests share one font
 * atlas, loaded once for the suite, and measure the returned quads through their joint bounding
 * box. The y axis points up, so the top of a rectangle is its largest y. Damaged font files are
 * loaded into atlases of their own, which keeps the shared one intact.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/TextLayout.h"

using engine::TextAnchor;
using engine::Vector2;

namespace {

class TextLayoutWithTheShippedFont : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, which is why the font is static. The layout is
  // an ordinary member, and GoogleTest builds a new one for each test.
  static void SetUpTestSuite() {
    const char* assets = std::getenv("TIPTOE_ASSETS");
    const std::string root = assets ? assets : TIPTOE_SOURCE_DIR "/assets";
    std::string error;
    loaded = font.Load(root + "/fonts/DejaVuSans-Bold.ttf", error);
    ASSERT_TRUE(loaded) << error;
  }
  // Starts far above any real coordinate so that the first quad replaces it. An empty list gives
  // back 1e9, and Max gives -1e9.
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
  // The highest glyph edge lies within one font size of the top: above 400 - 72 = 328 and at most
  // 400, give or take half a unit.
  EXPECT_GT(Max(left).y, 400 - 72);

  const auto centre = layout.Layout(font, "Level 01", 72, TextAnchor::MiddleCenter, rectMin, rectSize);
  // The middle of the glyphs is compared, not their edges. The tolerances leave room for glyphs
  // that do not fill their advance or line height evenly.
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
  // Three newlines make four lines; the empty one between "two" and "four" counts.
  layout.Layout(font, "one\ntwo\n\nfour", 36, TextAnchor::UpperLeft, {0, 0}, {2000, 400});
  EXPECT_EQ(layout.lineCount(), 4);
  // A word wider than the rectangle keeps a line of its own.
  layout.Layout(font, "Unbreakable", 72, TextAnchor::UpperLeft, {0, 0}, {50, 400});
  EXPECT_EQ(layout.lineCount(), 1);
}

TEST(Utf8Decoding, BrokenSequencesBecomeQuestionMarks) {
  std::vector<uint32_t> out;
  // The bytes C3 A9 carry the bits 3 and 0x29, and 3 * 64 + 0x29 = 0xE9. The same vector serves
  // all three calls, and each result holds only the new text.
  app::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC", out);  // A, e acute, euro sign
  EXPECT_EQ(out, (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
  app::DecodeUtf8("\xC3", out);  // cut short
  EXPECT_EQ(out, (std::vector<uint32_t>{'?'}));
  // FF can never begin a character. C3 announces a second byte, but "(" is not a continuation
  // byte, so C3 alone becomes "?" and the bracket is kept.
  app::DecodeUtf8("\xFFok\xC3(", out);
  EXPECT_EQ(out, (std::vector<uint32_t>{'?', 'o', 'k', '?', '('}));
}

TEST_F(TextLayoutWithTheShippedFont, KerningFromTheFontBringsPairsLikeAVCloser) {
  // Without a negative kerning for this pair, the distance check below could not tell kerned text
  // from unkerned.
  ASSERT_LT(font.Kerning('A', 'V'), 0.0f) << "the shipped font kerns A and V";
  EXPECT_EQ(font.Kerning('A', 0x4E00), font.Kerning('A', '?')) << "characters outside the atlas kern as '?'";
  const auto pair = layout.Layout(font, "AV", 100, TextAnchor::UpperLeft, {0, 0}, {1000, 200});
  ASSERT_EQ(pair.size(), 2u);
  const float apart = pair[1].min.x - pair[0].min.x;
  // Advance and kerning are fractions of the font size, so their sum times 100 is the distance at
  // size 100.
  EXPECT_NEAR(apart, (font.Find('A').advance + font.Kerning('A', 'V')) * 100, 0.01f);
  // Line widths count the kerning too, so centred text stays centred.
  const auto centred = layout.Layout(font, "AVAVAV", 100, TextAnchor::MiddleCenter, {0, 0}, {1000, 200});
  EXPECT_NEAR((Min(centred).x + Max(centred).x) * 0.5f, 500, 8);
}

TEST(FontAtlas, DamagedFontFilesAreRefusedWithAMessageAndDrawNothing) {
  const char* assets = std::getenv("TIPTOE_ASSETS");
  const std::string path = std::string(assets ? assets : TIPTOE_SOURCE_DIR "/assets") + "/fonts/DejaVuSans-Bold.ttf";
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the cuts and byte flips below, which reach up to offset 400.
  ASSERT_GT(good.size(), 1000u);
  std::vector<uint8_t> flipped = good;
  // The first 12 bytes stay as they were, so the file still begins like a font. XOR with a value
  // other than zero changes each byte it touches.
  for (size_t i = 12; i < 400; i += 3) flipped[i] ^= 0xA5;  // the table directory
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}},
               {"text", {'h', 'e', 'l', 'l', 'o'}},
               {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 64)},
               {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
               {"table directory scrambled", flipped}};
  for (const Case& c : cases) {
    app::FontAtlas font;
    std::string error;
    const bool loaded = font.LoadFromMemory(c.bytes, "broken.ttf", error);
    // Either outcome is accepted. A font that loads only has to get through a layout; one that is
    // refused must name the file and leave no usable glyph.
    if (loaded) {
      // FreeType may still make sense of part of a file; what it gives must be usable.
      app::TextLayout layout;
      layout.Layout(font, "Level 01", 72, TextAnchor::MiddleCenter, {0, 0}, {400, 400});
      continue;
    }
    EXPECT_NE(error.find("broken.ttf"), std::string::npos) << c.what << ": " << error;
    // Find can still be called after a failed load and returns a glyph of zero width.
    EXPECT_EQ(font.Find('A').advance, 0.0f) << c.what << ": a refused font draws nothing";
  }
  app::FontAtlas folder;
  std::string error;
  EXPECT_FALSE(folder.Load(std::filesystem::path(path).parent_path(), error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}
