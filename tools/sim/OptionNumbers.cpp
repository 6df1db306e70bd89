/*
 * Reads numbers with std::from_chars and accepts them only when the whole text is used and the
 * value is in range.
 */
#include "tools/sim/OptionNumbers.h"

#include <charconv>
#include <cmath>

namespace sim {

// `out` can be written even on failure: "7" with a minimum of 10 stores 7 and returns false.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && out >= min && out <= max;
}

// In fixed format "1e3" stops at the 'e' and is refused; "inf" and "nan" do parse, hence isfinite.
bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

}  // namespace sim
