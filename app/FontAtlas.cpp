#include "app/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace app {

namespace {
constexpr float kBakePixels = 64;  // rasterised size; drawn larger or smaller with linear filtering
constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
}  // namespace

bool FontAtlas::Load(const std::filesystem::path& ttfFile, std::string& error) {
  std::ifstream in(ttfFile, std::ios::binary);
  if (!in) {
    error = "cannot open the font " + ttfFile.string();
    return false;
  }
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = "not a font file: " + ttfFile.string();
    return false;
  }

  alpha_.assign(size_t(kAtlasWidth) * kAtlasHeight, 0);
  std::vector<stbtt_packedchar> ascii(kLastAscii - kFirstAscii + 1), latin(kLastLatin - kFirstLatin + 1);
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = kBakePixels;
  ranges[0].first_unicode_codepoint_in_range = int(kFirstAscii);
  ranges[0].num_chars = int(ascii.size());
  ranges[0].chardata_for_range = ascii.data();
  ranges[1] = ranges[0];
  ranges[1].first_unicode_codepoint_in_range = int(kFirstLatin);
  ranges[1].num_chars = int(latin.size());
  ranges[1].chardata_for_range = latin.data();

  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, alpha_.data(), kAtlasWidth, kAtlasHeight, 0, 1, nullptr)) {
    error = "cannot start packing the font";
    return false;
  }
  stbtt_PackSetOversampling(&pack, 2, 1);
  const bool packed = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2) != 0;
  stbtt_PackEnd(&pack);
  if (!packed) {
    error = "the font does not fit its atlas: " + ttfFile.string();
    return false;
  }
  width_ = kAtlasWidth;
  height_ = kAtlasHeight;

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float toUnit = stbtt_ScaleForPixelHeight(&info, kBakePixels) / kBakePixels;
  ascent_ = float(ascent) * toUnit;
  descent_ = float(descent) * toUnit;
  lineGap_ = float(gap) * toUnit;

  glyphs_.clear();
  auto keep = [&](const std::vector<stbtt_packedchar>& chars) {
    for (int i = 0; i < int(chars.size()); ++i) {
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(chars.data(), kAtlasWidth, kAtlasHeight, i, &x, &y, &q, 0);
      Glyph g;
      // stb counts y downwards from the baseline; ours goes up.
      g.min = engine::Vector2(q.x0, -q.y1) / kBakePixels;
      g.max = engine::Vector2(q.x1, -q.y0) / kBakePixels;
      g.uvMin = {q.s0, q.t0};
      g.uvMax = {q.s1, q.t1};
      g.advance = x / kBakePixels;
      glyphs_.push_back(g);
    }
  };
  keep(ascii);
  keep(latin);
  return true;
}

const Glyph& FontAtlas::Find(uint32_t c) const {
  static const Glyph kNone;
  if (glyphs_.empty()) return kNone;
  if (c >= kFirstAscii && c <= kLastAscii) return glyphs_[c - kFirstAscii];
  if (c >= kFirstLatin && c <= kLastLatin) return glyphs_[(kLastAscii - kFirstAscii + 1) + (c - kFirstLatin)];
  return glyphs_['?' - kFirstAscii];
}

}  // namespace app
