#pragma once
// GPU pictures of the scene's playing video players: each player's file is decoded with
// VideoDecoder at the player's time and uploaded when the picture changes. A file that does not
// play is reported once and gets no texture, so its place shows the panel's own background.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/VideoDecoder.h"

namespace engine {
class VideoPlayer;
}

namespace app {

class VideoTextures {
 public:
  VideoTextures() = default;
  ~VideoTextures();
  VideoTextures(const VideoTextures&) = delete;
  VideoTextures& operator=(const VideoTextures&) = delete;

  // The player's current picture, or 0 when it is not playing or its file does not play; `aspect`
  // is the picture's width over height.
  GLuint Get(const engine::VideoPlayer& player, uint64_t frame, float& aspect);
  // Drops the pictures of players not drawn since `frame - unusedFrames`.
  void Sweep(uint64_t frame, uint64_t unusedFrames);

 private:
  struct Entry {
    std::string file;
    std::unique_ptr<VideoDecoder> decoder;  // null: the file does not play
    GLuint texture = 0;
    uint64_t lastUsed = 0;
  };
  static std::string FileOf(const engine::VideoPlayer& player);
  std::unordered_map<const engine::VideoPlayer*, Entry> entries_;
};

}  // namespace app
