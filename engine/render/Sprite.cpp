#include "engine/render/Sprite.h"

#include <stb_image.h>


#include "engine/data/AssetDatabase.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name_ = std::move(name);
  sprite->width_ = width;
  sprite->height_ = height;
  rgba.resize(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 0);
  sprite->pixels_ = std::move(rgba);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::filesystem::path& file, const std::string& displayPath,
                                        DataErrors& errors) {
  const auto read = ReadAssetBytes(file, displayPath, errors);
  if (!read) return nullptr;
  const std::vector<unsigned char>& bytes = *read;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
    errors.push_back({displayPath, "", "not a PNG file"});
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // Sprites are small; a header claiming a huge image would make the decoder ask for gigabytes.
  constexpr int kLargestSide = 8192;
  if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) &&
      (width > kLargestSide || height > kLargestSide)) {
    errors.push_back({displayPath, "", "the PNG is " + std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels, larger than the " + std::to_string(kLargestSide) + " a side sprites may be"});
    return nullptr;
  }
  unsigned char* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();  // may be null
    errors.push_back({displayPath, "", std::string("the PNG could not be decoded: ") + (reason ? reason : "no reason given")});
    return nullptr;
  }
  std::vector<uint8_t> rgba(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  std::string name = file.stem().string();
  return FromPixels(std::move(name), width, height, std::move(rgba));
}

namespace {
const bool g_spriteLoader = [] {
  // A sprite that cannot be loaded draws as nothing.
  AssetDatabase::MarkOptional(typeid(Sprite));
  AssetDatabase::RegisterLoader(typeid(Sprite), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    return Sprite::LoadPng(request.fullPath, request.path, request.errors);
  });
  return true;
}();
}  // namespace

}  // namespace engine
