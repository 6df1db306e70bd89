#pragma once
// Decodes a video file's pictures with FFmpeg (libavformat, libavcodec, libswscale) into RGBA, one
// frame at a time in order, for drawing the promotional clips. Sound is not decoded. A file that
// is not a video fails Open() with the reason; the caller shows nothing in its place.
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace app {

class VideoDecoder {
 public:
  VideoDecoder() = default;
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  bool Open(const std::string& path, std::string& error);
  // Decodes up to the frame shown at `seconds` from the start (looping past the end); true when
  // the picture changed. The picture is width() x height() RGBA, rows from the top.
  bool Advance(double seconds);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  double duration() const { return duration_; }

 private:
  bool OpenFile(const std::string& path, std::string& error);
  bool DecodeNext(double& frameSeconds);
  bool Rewind();
  void Close();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scale_ = nullptr;
  int stream_ = -1;
  double timeBase_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  double shownAt_ = -1;   // time of the picture in rgba_
  double duration_ = 0;   // seconds; 0 until the end was met once
  bool draining_ = false;
};

}  // namespace app
