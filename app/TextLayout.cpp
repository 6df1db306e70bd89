/*
 * Turns a UTF-8 string into textured quads placed in a rectangle whose y grows upwards. Layout
 * decodes the text into codepoints_, has BreakLines cut that into index ranges with their widths,
 * and then walks a pen along each line to place the glyphs. The lines point into codepoints_ by
 * index, so decoding must come first. The buffers are reused, so the next call overwrites the
 * quads returned by the last.
 */
#include "app/TextLayout.h"

namespace app {

void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte tells how many continuation bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0
    // three. A stray continuation byte such as 0x80 gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The second test catches a sequence cut off by the end of the text, before the loop below
    // could read past it.
    if (extra < 0 || i + size_t(extra) >= n) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, 5, 4 or 3 bits. For C3 A9 that is 3, and the loop
    // makes it 3 * 64 + 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      // Just the lead byte is skipped, so a good character after it survives: E2 41 42 decodes to
      // '?', 'A', 'B'.
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
}

void TextLayout::BreakLines(const FontAtlas& font, float fontSize, float maxWidth) {
  lines_.clear();
  Line line{0, 0, 0};
  // SIZE_MAX means there is no space to break at, so a word too wide for the line runs on.
  size_t lastSpace = SIZE_MAX;  // in the current line
  float widthAtSpace = 0;
  for (size_t i = 0; i < codepoints_.size(); ++i) {
    const uint32_t c = codepoints_[i];
    if (c == '\n') {
      line.end = i;
      lines_.push_back(line);
      line = {i + 1, i + 1, 0};
      lastSpace = SIZE_MAX;
      continue;
    }
    // Kerning belongs to the pair: the first character of a line has none before it.
    const float kern = i > line.first ? font.Kerning(codepoints_[i - 1], c) * fontSize : 0.0f;
    const float advance = font.Find(c).advance * fontSize + kern;
    if (c == ' ') {
      lastSpace = i;
      // The width before the space is added, which is the line's width if it breaks here.
      widthAtSpace = line.width;
    } else if (line.width + advance > maxWidth && lastSpace != SIZE_MAX) {
      // Break at the last space: the words after it start the next line.
      lines_.push_back({line.first, lastSpace, widthAtSpace});
      // The part of the word already measured moves down. With advances of 10, no kerning and a
      // maximum of 50, "abc def" overflows at 'e': the first line keeps 30, 'd' carries 10, and
      // 'e' makes it 20.
      float carried = 0;
      for (size_t k = lastSpace + 1; k < i; ++k)
        carried += font.Find(codepoints_[k]).advance * fontSize +
                   (k > lastSpace + 1 ? font.Kerning(codepoints_[k - 1], codepoints_[k]) * fontSize : 0.0f);
      line = {lastSpace + 1, lastSpace + 1, carried};
      lastSpace = SIZE_MAX;
      // Measured afresh, because a character that now opens the line loses its kerning.
      line.width += font.Find(c).advance * fontSize + (i > line.first ? font.Kerning(codepoints_[i - 1], c) * fontSize : 0.0f);
      continue;
    }
    line.width += advance;
  }
  // The last line is added even when it is empty, so an empty text has one line and a final '\n'
  // adds one.
  line.end = codepoints_.size();
  lines_.push_back(line);
  // Trailing spaces do not count towards a line's width for alignment.
  for (Line& l : lines_)
    while (l.end > l.first && codepoints_[l.end - 1] == ' ') {
      l.width -= font.Find(' ').advance * fontSize;
      --l.end;
    }
}

const std::vector<GlyphQuad>& TextLayout::Layout(const FontAtlas& font, const std::string& text, float fontSize,
                                                 engine::TextAnchor anchor, const engine::Vector2& rectMin,
                                                 const engine::Vector2& rectSize) {
  quads_.clear();
  DecodeUtf8(text, codepoints_);
  BreakLines(font, fontSize, rectSize.x);

  // The anchor's value counts row by row from the upper left: 5 gives column 2 and row 1, right
  // and middle.
  const int column = int(anchor) % 3;  // left, centre, right
  const int row = int(anchor) / 3;     // upper, middle, lower
  const float lineHeight = font.lineHeight() * fontSize;
  const float blockHeight = lineHeight * float(lines_.size());
  const float top = rectMin.y + rectSize.y;
  // In a rectangle from y 0 to 100, a block 40 high starts at 100, 70 or 40 for upper, middle and
  // lower.
  const float blockTop = row == 0 ? top : row == 1 ? top - (rectSize.y - blockHeight) * 0.5f : rectMin.y + blockHeight;

  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    const float baseline = blockTop - font.ascent() * fontSize - lineHeight * float(li);
    float pen = column == 0 ? rectMin.x
                : column == 1 ? rectMin.x + (rectSize.x - line.width) * 0.5f
                              : rectMin.x + rectSize.x - line.width;
    for (size_t i = line.first; i < line.end; ++i) {
      if (i > line.first) pen += font.Kerning(codepoints_[i - 1], codepoints_[i]) * fontSize;
      const Glyph& g = font.Find(codepoints_[i]);
      // A glyph with an empty box adds no quad but still moves the pen.
      if (g.max.x > g.min.x && g.max.y > g.min.y) {
        const engine::Vector2 origin(pen, baseline);
        quads_.push_back({origin + g.min * fontSize, origin + g.max * fontSize, g.uvMin, g.uvMax});
      }
      pen += g.advance * fontSize;
    }
  }
  return quads_;
}

}  // namespace app
