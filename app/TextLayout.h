#pragma once
// Lays a text out in a rectangle: lines broken at '\n' and, where a line is wider than the
// rectangle, between words (a word wider than the whole rectangle keeps a line of its own and
// overflows). Lines are aligned left, centre or right and the block top, middle or bottom as the
// anchor says, with the font's kerning between neighbours. Text is UTF-8; broken sequences show as '?'.
#include <cstdint>
#include <string>
#include <vector>

#include "app/FontAtlas.h"
#include "engine/ui/Text.h"

namespace app {

struct GlyphQuad {
  engine::Vector2 min, max;      // in the rectangle's space
  engine::Vector2 uvMin, uvMax;  // atlas coordinates
};

class TextLayout {
 public:
  // Lays `text` out at `fontSize` in the rectangle from `rectMin` of `rectSize`; the quads stay
  // valid until the next call.
  const std::vector<GlyphQuad>& Layout(const FontAtlas& font, const std::string& text, float fontSize,
                                       engine::TextAnchor anchor, const engine::Vector2& rectMin,
                                       const engine::Vector2& rectSize);
  // Lines of the last layout.
  int lineCount() const { return int(lines_.size()); }

 private:
  struct Line {
    size_t first = 0, end = 0;  // range in codepoints_
    float width = 0;
  };
  void BreakLines(const FontAtlas& font, float fontSize, float maxWidth);

  std::vector<uint32_t> codepoints_;
  std::vector<Line> lines_;
  std::vector<GlyphQuad> quads_;
};

// Decodes UTF-8 into code points, '?' for each broken sequence.
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out);

}  // namespace app
