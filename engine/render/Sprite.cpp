/*
 * Turns PNG bytes into a Sprite holding RGBA pixels and registers the asset loader that does so. A
 * load goes from LoadPng through DecodePng to FromPixels, then ReadBorder adds the slicing border
 * from a second file if there is one. Loading problems go to the caller's error list, and a bad
 * border file makes the whole load fail.
 */
#include "engine/render/Sprite.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/data/AssetDatabase.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name_ = std::move(name);
  sprite->width_ = width;
  sprite->height_ = height;
  // Makes the buffer exactly width * height * 4 bytes, 16 for a 2 x 2 sprite: missing bytes become
  // transparent black and extra ones are cut. Negative sizes count as 0.
  rgba.resize(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 0);
  sprite->pixels_ = std::move(rgba);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::filesystem::path& file, const std::string& displayPath,
                                        DataErrors& errors) {
  const auto read = ReadAssetBytes(file, displayPath, errors);
  if (!read) return nullptr;
  return DecodePng(*read, file.stem().string(), displayPath, errors);
}

std::shared_ptr<Sprite> Sprite::DecodePng(const std::vector<uint8_t>& bytes, const std::string& name,
                                          const std::string& displayPath, DataErrors& errors) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // stb_image also reads JPEG and other formats, so this test is what limits sprites to PNG.
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
    errors.push_back({displayPath, "", "not a PNG file"});
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // Sprites are small; a header claiming a huge image would make the decoder ask for gigabytes.
  constexpr int kLargestSide = 8192;
  // Reads the size without decoding the pixels, which at the limit take 8192 * 8192 * 4 bytes, or
  // 256 MiB. A header it cannot read is left to the decode below, which reports the reason.
  if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) &&
      (width > kLargestSide || height > kLargestSide)) {
    errors.push_back({displayPath, "", "the PNG is " + std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels, larger than the " + std::to_string(kLargestSide) + " a side sprites may be"});
    return nullptr;
  }
  // The final 4 asks for RGBA whatever the file holds, so the copy below can count on 4 bytes a
  // pixel.
  unsigned char* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();  // may be null
    errors.push_back({displayPath, "", std::string("the PNG could not be decoded: ") + (reason ? reason : "no reason given")});
    return nullptr;
  }
  std::vector<uint8_t> rgba(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  return FromPixels(name, width, height, std::move(rgba));
}

bool Sprite::SetBorder(const Vector4& border) {
  // On a sprite 32 pixels wide, left 16 and right 16 fit but 17 and 16 do not. A NaN edge fails
  // its comparison and is refused; a refusal keeps the old border.
  const bool fits = border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0 &&
                    border.x + border.z <= float(width_) && border.y + border.w <= float(height_);
  if (fits) border_ = border;
  return fits;
}

namespace {
// The slicing border of a sprite, from <name>.border.json beside its PNG when there is one.
bool ReadBorder(Sprite& sprite, const std::filesystem::path& png, const std::string& displayPath, DataErrors& errors) {
  std::filesystem::path file = png;
  file.replace_extension(".border.json");
  std::ifstream in(file);
  if (!in) return true;
  const std::string where = std::filesystem::path(displayPath).replace_extension(".border.json").string();
  // With exceptions turned off, bad JSON comes back as a discarded value, which the condition
  // below tests first.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("border") || !doc["border"].is_array() ||
      doc["border"].size() != 4) {
    errors.push_back({where, "", "expected {\"border\": [left, bottom, right, top]} in pixels"});
    return false;
  }
  float edges[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!doc["border"][i].is_number()) {
      errors.push_back({where, "/border/" + std::to_string(i), "expected a number of pixels"});
      return false;
    }
    edges[i] = doc["border"][i].get<float>();
  }
  if (!sprite.SetBorder(Vector4(edges[0], edges[1], edges[2], edges[3]))) {
    errors.push_back({where, "/border", "the border does not fit the " + std::to_string(sprite.width()) + " x " +
                                            std::to_string(sprite.height()) + " sprite"});
    return false;
  }
  return true;
}

// The initialiser runs during static initialisation, so the loader is registered without a call
// from elsewhere.
const bool g_spriteLoader = [] {
  // A sprite that cannot be loaded draws as nothing.
  AssetDatabase::MarkOptional(typeid(Sprite));
  AssetDatabase::RegisterLoader(typeid(Sprite), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    auto sprite = Sprite::LoadPng(request.fullPath, request.path, request.errors);
    if (sprite && !ReadBorder(*sprite, request.fullPath, request.path, request.errors)) return nullptr;
    return sprite;
  });
  return true;
}();
}  // namespace

}  // namespace engine
