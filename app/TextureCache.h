#pragma once
// GPU textures of sprites (sprite renderers, textured materials, UI images), made on first use and
// dropped once a sprite has not been drawn for a while. A sprite is known by its address plus its
// owner, so a new sprite at a dead one's address gets its own texture.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Sprite;
}

namespace app {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of `sprite`, uploaded first when needed; 0 for an empty sprite.
  GLuint Get(const engine::Sprite& sprite, uint64_t frame);
  void Sweep(uint64_t frame, uint64_t unusedFrames);
  // A 1 x 1 white texture, for draws without a sprite.
  GLuint White();

 private:
  struct Entry {
    GLuint texture = 0;
    std::weak_ptr<const engine::Sprite> owner;
    bool ownerTracked = false;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<const engine::Sprite*, Entry> entries_;
  GLuint white_ = 0;
};

// Uploads RGBA pixels, rows from the top, with linear filtering and clamped edges.
GLuint UploadTexture(int width, int height, const uint8_t* rgba);

}  // namespace app
