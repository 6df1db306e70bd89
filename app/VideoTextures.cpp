/*
 * Keeps one decoder and one texture per player, found by the player's address. Get opens the file
 * when the player's path changes, moves the decoder to the player's time and uploads the picture
 * if it is new. Every Get for a playing player with a file stamps its entry with the frame number,
 * which Sweep compares to release those left unused.
 */
#include "app/VideoTextures.h"

#include "engine/core/Log.h"
#include "engine/render/VideoPlayer.h"

namespace app {

VideoTextures::~VideoTextures() {
  for (auto& [player, entry] : entries_)
    if (entry.texture) glDeleteTextures(1, &entry.texture);
}

std::string VideoTextures::FileOf(const engine::VideoPlayer& player) {
  if (player.source() == engine::VideoSource::VideoClip) return player.clip() ? player.clip()->fullPath.string() : std::string();
  const std::string& url = player.url();
  return url.rfind("file://", 0) == 0 ? url.substr(7) : url;
}

GLuint VideoTextures::Get(const engine::VideoPlayer& player, uint64_t frame, float& aspect) {
  // A stopped player leaves before its entry is stamped, so the entry ages until Sweep drops it.
  if (!player.isPlaying()) return 0;
  const std::string file = FileOf(player);
  if (file.empty()) return 0;
  Entry& entry = entries_[&player];
  entry.lastUsed = frame;
  if (entry.file != file) {
    // Stored before opening, so a file that fails is not tried and logged again on each frame.
    entry.file = file;
    entry.decoder = std::make_unique<VideoDecoder>();
    std::string error;
    if (!entry.decoder->Open(file, error)) {
      engine::Log::Warning("Video '{}' does not play ({}); its panel shows no picture", player.name(), error);
      entry.decoder.reset();
    } else {
      if (!entry.texture) glGenTextures(1, &entry.texture);
      glBindTexture(GL_TEXTURE_2D, entry.texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // A new file may have another picture size, so the storage is made anew under the same
      // texture name; later pictures of that file fit into it.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.decoder->width(), entry.decoder->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   entry.decoder->rgba().data());
    }
  }
  if (!entry.decoder) return 0;
  if (entry.decoder->Advance(player.time())) {
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, entry.decoder->width(), entry.decoder->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    entry.decoder->rgba().data());
  }
  aspect = float(entry.decoder->width()) / float(entry.decoder->height());
  return entry.texture;
}

void VideoTextures::Sweep(uint64_t frame, uint64_t unusedFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Adding on the right avoids an unsigned wrap: at frame 60, frame - 300 would be a huge
    // number.
    if (frame > it->second.lastUsed + unusedFrames) {
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
