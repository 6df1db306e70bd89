#pragma once
// The game's font rasterised once with FreeType into an alpha atlas, covering printable ASCII and
// Latin-1, with the font's kerning between those characters. Metrics are per unit of font size,
// y up from the baseline. A damaged or foreign font file is refused with a message.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace app {

struct Glyph {
  engine::Vector2 min{0, 0};    // quad corners relative to the pen on the baseline
  engine::Vector2 max{0, 0};
  engine::Vector2 uvMin{0, 0};  // atlas coordinates, rows from the top
  engine::Vector2 uvMax{0, 0};
  float advance = 0;
};

class FontAtlas {
 public:
  bool Load(const std::filesystem::path& ttfFile, std::string& error);
  // The same from the file's bytes; `name` is used in messages.
  bool LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error);

  // The glyph of a code point; characters outside the atlas show as '?'.
  const Glyph& Find(uint32_t codepoint) const;
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // How much closer (negative) or further apart the pen moves between two characters.
  float Kerning(uint32_t left, uint32_t right) const {
    const int a = IndexOf(left), b = IndexOf(right);
    return kerning_.empty() ? 0.0f : kerning_[size_t(a) * kGlyphCount + size_t(b)];
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& alpha() const { return alpha_; }

 private:
  static constexpr uint32_t kFirstAscii = 32, kLastAscii = 126, kFirstLatin = 160, kLastLatin = 255;
  static constexpr size_t kGlyphCount = (kLastAscii - kFirstAscii + 1) + (kLastLatin - kFirstLatin + 1);
  // The glyph slot of a code point; characters outside the atlas use '?'.
  static int IndexOf(uint32_t c) {
    if (c >= kFirstAscii && c <= kLastAscii) return int(c - kFirstAscii);
    if (c >= kFirstLatin && c <= kLastLatin) return int((kLastAscii - kFirstAscii + 1) + (c - kFirstLatin));
    return int('?' - kFirstAscii);
  }
  std::vector<Glyph> glyphs_;  // ASCII range, then the Latin-1 range
  std::vector<float> kerning_;  // kGlyphCount x kGlyphCount, left glyph major; empty without kerning
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> alpha_;
};

}  // namespace app
