/*
 * Turns a scalable font into one alpha image plus quads, advances and kerning, all measured in
 * units of the font size. Loading from a path only reads the bytes and hands them to the in-memory
 * loader, which packs glyphs left to right in rows. Slots are filled in the order the code point
 * lookup expects, ASCII before Latin-1. Results are built in locals and moved into the members at
 * the end, so a load that fails after the bytes were read leaves no glyphs, kerning or pixels.
 */
#include "app/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "engine/data/AssetDatabase.h"

namespace app {

namespace {
constexpr int kBakePixels = 64;  // rasterised size; drawn larger or smaller with linear filtering
constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
constexpr int kPadding = 2;  // empty pixels around each glyph, so filtering never bleeds

std::string FreeTypeError(FT_Error code) {
  const char* text = FT_Error_String(code);  // null unless FreeType was built with messages
  return text ? text : "FreeType error " + std::to_string(code);
}

struct LibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
}  // namespace

bool FontAtlas::Load(const std::filesystem::path& ttfFile, std::string& error) {
  engine::DataErrors problems;
  const auto bytes = engine::ReadAssetBytes(ttfFile, ttfFile.string(), problems);
  if (!bytes) {
    error = "cannot read the font " + ttfFile.string() + ": " + problems.front().message;
    return false;
  }
  return LoadFromMemory(*bytes, ttfFile.string(), error);
}

bool FontAtlas::LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error) {
  glyphs_.clear();
  kerning_.clear();
  alpha_.clear();
  width_ = height_ = 0;

  FT_Library rawLibrary = nullptr;
  if (FT_Error e = FT_Init_FreeType(&rawLibrary)) {
    error = "cannot start FreeType: " + FreeTypeError(e);
    return false;
  }
  std::unique_ptr<FT_LibraryRec_, LibraryDone> library(rawLibrary);
  FT_Face rawFace = nullptr;
  // FreeType reads these bytes in place instead of copying them, so they must outlive the face;
  // here the face ends within this call.
  if (FT_Error e = FT_New_Memory_Face(library.get(), bytes.data(), FT_Long(bytes.size()), 0, &rawFace)) {
    error = "not a font file: " + name + " (" + FreeTypeError(e) + ")";
    return false;
  }
  // Declared after the library so that it is destroyed first: closing the library also destroys
  // its open faces, and closing one again would touch freed memory.
  std::unique_ptr<FT_FaceRec_, FaceDone> face(rawFace);
  if (!FT_IS_SCALABLE(face.get())) {
    error = "not an outline font: " + name;
    return false;
  }
  if (FT_Error e = FT_Set_Pixel_Sizes(face.get(), 0, kBakePixels)) {
    error = "the font cannot be sized: " + name + " (" + FreeTypeError(e) + ")";
    return false;
  }

  std::vector<uint8_t> atlas(size_t(kAtlasWidth) * kAtlasHeight, 0);
  std::vector<Glyph> glyphs;
  // Runs parallel to the glyphs, with 0 for a character the font lacks, so the kerning loop can
  // work by slot.
  std::vector<FT_UInt> indices;
  int penX = kPadding, penY = kPadding, rowHeight = 0;
  // Returns false only when the atlas is full. Each successful call adds exactly one glyph, empty
  // or not, because skipping a slot would shift all later lookups.
  auto bake = [&](uint32_t codepoint) -> bool {
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(face.get(), codepoint);
    indices.push_back(index);
    // A character the font lacks, or one it cannot draw, stays an empty glyph.
    if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER) != 0) {
      glyphs.push_back(g);
      return true;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Advances are in 1/64 pixel: 2048 is 32 pixels, or 0.5 of the font size.
    g.advance = float(slot->advance.x) / 64.0f / kBakePixels;
    const int w = int(bitmap.width), h = int(bitmap.rows);
    // A space has no bitmap: it keeps its advance and a quad of zero size.
    if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      if (w + 2 * kPadding > kAtlasWidth || h + 2 * kPadding > kAtlasHeight) return false;
      // The next row starts below the tallest glyph of this one.
      if (penX + w + kPadding > kAtlasWidth) {
        penX = kPadding;
        penY += rowHeight + kPadding;
        rowHeight = 0;
      }
      if (penY + h + kPadding > kAtlasHeight) return false;
      for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which can be more than the width.
        const uint8_t* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        std::copy(row, row + w, atlas.begin() + ptrdiff_t(penY + y) * kAtlasWidth + penX);
      }
      // FreeType counts bitmap_top upwards from the baseline, as we do.
      g.min = engine::Vector2(float(slot->bitmap_left), float(slot->bitmap_top - h)) / float(kBakePixels);
      // With left 2, top 45, width 30 and height 45, the quad runs from (0.031, 0) to (0.5,
      // 0.703).
      g.max = engine::Vector2(float(slot->bitmap_left + w), float(slot->bitmap_top)) / float(kBakePixels);
      g.uvMin = {float(penX) / kAtlasWidth, float(penY) / kAtlasHeight};
      g.uvMax = {float(penX + w) / kAtlasWidth, float(penY + h) / kAtlasHeight};
      penX += w + kPadding;
      rowHeight = std::max(rowHeight, h);
    }
    glyphs.push_back(g);
    return true;
  };
  for (uint32_t c = kFirstAscii; c <= kLastAscii; ++c)
    if (!bake(c)) {
      error = "the font does not fit its atlas: " + name;
      return false;
    }
  for (uint32_t c = kFirstLatin; c <= kLastLatin; ++c)
    if (!bake(c)) {
      error = "the font does not fit its atlas: " + name;
      return false;
    }

  std::vector<float> kerning;
  if (FT_HAS_KERNING(face.get())) {
    // The table has 191 x 191 entries, 95 ASCII and 96 Latin-1 characters on each side; pairs
    // without kerning stay 0.
    kerning.assign(kGlyphCount * kGlyphCount, 0.0f);
    for (size_t a = 0; a < kGlyphCount; ++a)
      for (size_t b = 0; b < kGlyphCount; ++b) {
        FT_Vector delta{0, 0};
        if (indices[a] && indices[b] && FT_Get_Kerning(face.get(), indices[a], indices[b], FT_KERNING_DEFAULT, &delta) == 0)
          kerning[a * kGlyphCount + b] = float(delta.x) / 64.0f / kBakePixels;
      }
  }

  const FT_Size_Metrics& metrics = face->size->metrics;
  ascent_ = float(metrics.ascender) / 64.0f / kBakePixels;
  descent_ = float(metrics.descender) / 64.0f / kBakePixels;
  // The gap is what the line height adds beyond ascent and descent: 80 pixels with 60 above and 16
  // below leave 4, stored as 0.0625. Fonts with tighter lines get 0.
  lineGap_ = std::max(0.0f, float(metrics.height - (metrics.ascender - metrics.descender)) / 64.0f / kBakePixels);
  glyphs_ = std::move(glyphs);
  kerning_ = std::move(kerning);
  alpha_ = std::move(atlas);
  width_ = kAtlasWidth;
  height_ = kAtlasHeight;
  return true;
}

// The reference stays valid until the next load replaces the glyphs; before a successful load it
// is a shared blank glyph.
const Glyph& FontAtlas::Find(uint32_t c) const {
  static const Glyph kNone;
  if (glyphs_.empty()) return kNone;
  return glyphs_[size_t(IndexOf(c))];
}

}  // namespace app
