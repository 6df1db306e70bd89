#pragma once
// Collects frame times over a measuring window and reports the median frame rate, which a few
// slow frames (start-up, a level load) do not skew the way a mean would.
#include <cstddef>
#include <vector>

namespace app {

class FrameRateMeter {
 public:
  // Frames are recorded until `seconds` of frame time have been collected.
  explicit FrameRateMeter(double seconds) : window_(seconds) { frames_.reserve(4096); }

  void AddFrame(double seconds);
  bool Done() const { return collected_ >= window_; }
  // Frames a second of the median frame time; 0 before any frame.
  double MedianFps() const;
  size_t frameCount() const { return frames_.size(); }

 private:
  double window_;
  double collected_ = 0;
  std::vector<double> frames_;
};

}  // namespace app
