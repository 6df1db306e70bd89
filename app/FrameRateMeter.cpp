/*
 * Stores positive frame times until their sum reaches the window, and inverts their median on
 * request.
 */
#include "app/FrameRateMeter.h"

#include <algorithm>

namespace app {

void FrameRateMeter::AddFrame(double seconds) {
  if (Done() || seconds <= 0) return;
  frames_.push_back(seconds);
  collected_ += seconds;
}

double FrameRateMeter::MedianFps() const {
  if (frames_.empty()) return 0;
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  // An even count averages the middle two: 0.01 and 0.03 give 0.02, so 50.
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
  return 1.0 / median;
}

}  // namespace app
