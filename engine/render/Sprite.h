#pragma once
// An image asset: RGBA pixels read from a PNG file under assets/ (sprites, UI images, textures).
// Loaded by the asset database from {"asset": "sprites/x.png"}; broken or unreadable files are
// reported with the file and the decoder's reason.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/DataError.h"

namespace engine {

class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  // Decodes a PNG file; returns null after appending an error for `displayPath`.
  static std::shared_ptr<Sprite> LoadPng(const std::filesystem::path& file, const std::string& displayPath,
                                         DataErrors& errors);
  // The same from the file's bytes (the border file is not looked for).
  static std::shared_ptr<Sprite> DecodePng(const std::vector<uint8_t>& bytes, const std::string& name,
                                           const std::string& displayPath, DataErrors& errors);
  // A sprite of the given size and RGBA pixels (4 bytes a pixel, rows from the top).
  static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // World units per pixel when drawn by a SpriteRenderer: size = pixels / pixelsPerUnit.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100.0f; }
  // Pivot as a fraction of the size, (0.5, 0.5) = centre; the object's position is at the pivot.
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& pivot) { pivot_ = pivot; }
  Vector2 worldSize() const { return Vector2(float(width_), float(height_)) / pixelsPerUnit_; }
  // Pixels kept unstretched at each edge when the sprite is drawn sliced: (left, bottom, right,
  // top). Read from <name>.border.json beside the PNG, {"border": [l, b, r, t]}; zero without it.
  const Vector4& border() const { return border_; }
  // Refused (false) unless every edge is at least 0 and opposite edges fit in the sprite.
  bool SetBorder(const Vector4& border);
  bool HasBorder() const { return border_ != Vector4(0); }

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  float pixelsPerUnit_ = 100.0f;
  Vector2 pivot_{0.5f, 0.5f};
  Vector4 border_{0, 0, 0, 0};
};

}  // namespace engine
