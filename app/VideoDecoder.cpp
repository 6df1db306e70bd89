/*
 * Reads packets from a file, decodes its best video stream and converts every decoded picture into
 * one RGBA buffer that is overwritten each time. Open sets up the FFmpeg objects and decodes the
 * first picture, so the buffer is filled before Advance is first called. Advance works forward
 * from the picture held, and rewinds first when an earlier time is wanted. The length is learned
 * by reaching the end once; later times are wrapped into it.
 */
#include "app/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
#include <libavutil/imgutils.h>
}

#include <cmath>

namespace app {

namespace {
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}
}  // namespace

VideoDecoder::~VideoDecoder() { Close(); }

// Works at any stage of a failed Open, since these FFmpeg functions accept null. All but
// sws_freeContext clear the pointer they are given, so scale_ is cleared by hand.
void VideoDecoder::Close() {
  sws_freeContext(scale_);
  scale_ = nullptr;
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
}

bool VideoDecoder::Open(const std::string& path, std::string& error) {
  Close();
  if (OpenFile(path, error)) return true;
  Close();  // a half-opened file decodes nothing later
  return false;
}

bool VideoDecoder::OpenFile(const std::string& path, std::string& error) {
  int rc = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "cannot open " + path + ": " + AvError(rc);
    return false;
  }
  if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) {
    error = path + " has no readable streams: " + AvError(rc);
    return false;
  }
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) {
    error = path + " holds no video";
    return false;
  }
  AVStream* stream = format_->streams[stream_];
  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0 || (rc = avcodec_open2(codec_, decoder, nullptr)) < 0) {
    error = "cannot decode the video of " + path;
    return false;
  }
  // Bounds the picture before the buffer is allocated: 4096 x 4096 pixels at 4 bytes come to 64
  // MiB.
  if (codec_->width <= 0 || codec_->height <= 0 || codec_->width > 4096 || codec_->height > 4096) {
    error = path + ": unusable picture size";
    return false;
  }
  width_ = codec_->width;
  height_ = codec_->height;
  // Timestamps count in units of the stream's time base; this is the length of one unit in
  // seconds.
  timeBase_ = av_q2d(stream->time_base);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  rgba_.assign(size_t(width_) * size_t(height_) * 4, 0);
  scale_ = sws_getContext(width_, height_, codec_->pix_fmt, width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!frame_ || !packet_ || !scale_) {
    error = "out of memory for " + path;
    return false;
  }
  double first = 0;
  if (!DecodeNext(first)) {
    error = path + ": no picture could be decoded";
    return false;
  }
  shownAt_ = first;
  return true;
}

// Asks the decoder for a picture first and feeds it packets only when it has none ready, because
// one packet need not yield one picture. False means the end or a decoding error.
bool VideoDecoder::DecodeNext(double& frameSeconds) {
  for (;;) {
    const int rc = avcodec_receive_frame(codec_, frame_);
    if (rc == 0) {
      // A picture without a timestamp counts as time 0.
      const int64_t pts = frame_->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame_->best_effort_timestamp;
      frameSeconds = double(pts) * timeBase_;
      uint8_t* dst[4] = {rgba_.data(), nullptr, nullptr, nullptr};
      const int dstStride[4] = {width_ * 4, 0, 0, 0};
      sws_scale(scale_, frame_->data, frame_->linesize, 0, height_, dst, dstStride);
      av_frame_unref(frame_);
      return true;
    }
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) return false;
    if (draining_) return false;
    // The decoder wants more: the next packet of our stream, or the drain at the end.
    for (;;) {
      const int read = av_read_frame(format_, packet_);
      if (read < 0) {
        // An empty packet tells the decoder that no more input comes, so it gives out the pictures
        // it still holds back and then reports the end.
        draining_ = true;
        avcodec_send_packet(codec_, nullptr);
        break;
      }
      const bool ours = packet_->stream_index == stream_;
      if (ours) avcodec_send_packet(codec_, packet_);
      // Packets of other streams, such as sound, are released here as well, since each read fills
      // the packet with new data.
      av_packet_unref(packet_);
      if (ours) break;
    }
  }
}

bool VideoDecoder::Rewind() {
  if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Flushing drops pictures from before the seek and ends draining; without it the decoder would
  // accept no new packets after the end.
  avcodec_flush_buffers(codec_);
  draining_ = false;
  return true;
}

bool VideoDecoder::Advance(double seconds) {
  if (!codec_) return false;
  if (duration_ > 0) seconds = std::fmod(seconds, duration_);
  if (seconds + 1e-6 < shownAt_) {
    if (!Rewind()) return false;
    shownAt_ = -1;
  }
  bool changed = false;
  double next = 0;
  // Decode the pictures due by now; keep the last one.
  while (shownAt_ < seconds) {
    if (!DecodeNext(next)) {
      // The end: remember the length and start over on the next call.
      if (duration_ <= 0) duration_ = std::max(shownAt_ + 1.0 / 12.0, 0.1);
      if (!Rewind()) return changed;
      shownAt_ = -1;
      return changed;
    }
    shownAt_ = next;
    changed = true;
    if (next >= seconds) break;
  }
  return changed;
}

}  // namespace app
