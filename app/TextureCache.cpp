/*
 * Keeps a GL texture for each sprite drawn, uploaded on first request and found again by the
 * sprite's address. Get stamps the entry with the current frame, Sweep deletes entries that have
 * gone unrequested for too long, and the destructor deletes the rest. All of it needs the GL
 * context to be current.
 */
#include "app/TextureCache.h"

#include "engine/render/Sprite.h"

namespace app {

// The new texture stays bound, and the caller owns its name.
GLuint UploadTexture(int width, int height, const uint8_t* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

TextureCache::~TextureCache() {
  for (auto& [sprite, entry] : entries_) glDeleteTextures(1, &entry.texture);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::White() {
  if (!white_) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    white_ = UploadTexture(1, 1, pixel);
  }
  return white_;
}

GLuint TextureCache::Get(const engine::Sprite& sprite, uint64_t frame) {
  // Fewer than four bytes a pixel would make the upload read past the end, so such a sprite gets 0
  // and no entry.
  if (sprite.width() <= 0 || sprite.height() <= 0 ||
      sprite.pixels().size() < size_t(sprite.width()) * size_t(sprite.height()) * 4)
    return 0;
  std::weak_ptr<const engine::Sprite> owner = sprite.weak_from_this();
  const bool tracked = !owner.expired();
  auto [it, added] = entries_.try_emplace(&sprite);
  Entry& entry = it->second;
  // An address can be reused once its sprite is gone. Neither owner ordering before the other
  // means they share one control block, so it is the same sprite; an expired owner means a new
  // one. Sprites without a shared owner are matched by address alone.
  const bool sameSprite = entry.ownerTracked
                              ? !entry.owner.expired() && !entry.owner.owner_before(owner) && !owner.owner_before(entry.owner)
                              : !tracked;
  if (added || !sameSprite) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
    entry.texture = UploadTexture(sprite.width(), sprite.height(), sprite.pixels().data());
    entry.owner = owner;
    entry.ownerTracked = tracked;
  }
  entry.lastUsed = frame;
  return entry.texture;
}

void TextureCache::Sweep(uint64_t frame, uint64_t unusedFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With unusedFrames at 60, an entry last used in frame 100 survives frame 160 and goes in 161.
    // The difference is unsigned, so `frame` must not lie before lastUsed.
    if (frame - it->second.lastUsed > unusedFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
