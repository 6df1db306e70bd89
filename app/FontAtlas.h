#pragma once
// The game's font rasterised once into an alpha atlas with stb_truetype (packed with oversampling),
// covering printable ASCII and Latin-1. Metrics are per unit of font size, y up from the baseline.
// Only the fonts we ship are loaded: stb_truetype is not made for untrusted files.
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

  // The glyph of a code point; characters outside the atlas show as '?'.
  const Glyph& Find(uint32_t codepoint) const;
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& alpha() const { return alpha_; }

 private:
  static constexpr uint32_t kFirstAscii = 32, kLastAscii = 126, kFirstLatin = 160, kLastLatin = 255;
  std::vector<Glyph> glyphs_;  // ASCII range, then the Latin-1 range
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> alpha_;
};

}  // namespace app
