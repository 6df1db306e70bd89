#pragma once
// Checks of a screenshot's pixels: right size, a wanted colour present, not a blank frame.
// Header-only so that the checker program and its tests share one copy.
//  - Lit surfaces come out as their colour times a brightness, so a colour counts as present
//    where a pixel has its proportions (chromaticity) at a plausible brightness.
//  - A frame is blank when one colour covers nearly all of it or it holds hardly more than one
//    (a cleared screen, a frame that drew nothing). Flat-shaded scenes have few colours, each
//    face one, so a handful of them is a real picture.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace imagecheck {

struct Rgb {
  float r = 0, g = 0, b = 0;  // 0..1
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows from the top
};

// Share of the pixels showing `wanted` at some brightness between `minBrightness` and
// `maxBrightness` times its own.
inline double ShareOfColour(const Image& image, Rgb wanted, float tolerance = 0.03f, float minBrightness = 0.3f,
                            float maxBrightness = 1.6f) {
  const float wantedSum = wanted.r + wanted.g + wanted.b;
  if (wantedSum <= 0 || image.rgb.empty()) return 0;
  const Rgb chroma{wanted.r / wantedSum, wanted.g / wantedSum, wanted.b / wantedSum};
  size_t matching = 0;
  const size_t pixels = image.rgb.size() / 3;
  for (size_t i = 0; i < pixels; ++i) {
    const float r = image.rgb[i * 3] / 255.0f, g = image.rgb[i * 3 + 1] / 255.0f, b = image.rgb[i * 3 + 2] / 255.0f;
    const float sum = r + g + b;
    if (sum < 0.05f) continue;  // too dark to tell a colour
    const float brightness = sum / wantedSum;
    if (brightness < minBrightness || brightness > maxBrightness) continue;
    if (std::fabs(r / sum - chroma.r) <= tolerance && std::fabs(g / sum - chroma.g) <= tolerance &&
        std::fabs(b / sum - chroma.b) <= tolerance)
      ++matching;
  }
  return double(matching) / double(pixels);
}

struct ColourSpread {
  int distinctColours = 0;      // at 5 bits a channel
  double dominantShare = 0;     // share of the most common of them
};

inline ColourSpread SpreadOf(const Image& image) {
  std::unordered_map<uint32_t, size_t> counts;
  const size_t pixels = image.rgb.size() / 3;
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t key = uint32_t(image.rgb[i * 3] >> 3) << 10 | uint32_t(image.rgb[i * 3 + 1] >> 3) << 5 |
                         uint32_t(image.rgb[i * 3 + 2] >> 3);
    ++counts[key];
  }
  ColourSpread spread;
  spread.distinctColours = int(counts.size());
  size_t most = 0;
  for (const auto& [key, n] : counts) most = std::max(most, n);
  spread.dominantShare = pixels ? double(most) / double(pixels) : 1.0;
  return spread;
}

inline bool LooksBlank(const Image& image) {
  const ColourSpread s = SpreadOf(image);
  return s.dominantShare > 0.9 || s.distinctColours < 4;
}

// The rows a thing of the colour `wanted` stands on (under any shading, as ShareOfColour reads it),
// as shares of the frame's height from the top. A row counts when it holds at least `minPixels`
// pixels of the colour, so a stray pixel or two elsewhere does not stretch it; counted rows less
// than `maxGap` of the height apart belong to one thing (a face between a cap and a shirt), and of
// several things (a HUD icon of a like colour far above the character) the tallest is taken. Both
// ends are -1 when the colour is not there.
struct RowSpan {
  double top = -1, bottom = -1;
  double height() const { return top < 0 ? 0.0 : bottom - top; }
};

inline RowSpan RowsOfColour(const Image& image, Rgb wanted, float tolerance = 0.03f, int minPixels = 3,
                            double maxGap = 0.03) {
  const int gapRows = int(maxGap * image.height);
  int best = -1, bestEnd = -1, start = -1, last = -1;
  for (int y = 0; y < image.height; ++y) {
    const Image row{image.width, 1,
                    std::vector<uint8_t>(image.rgb.begin() + size_t(y) * size_t(image.width) * 3,
                                         image.rgb.begin() + size_t(y + 1) * size_t(image.width) * 3)};
    if (ShareOfColour(row, wanted, tolerance) * image.width + 0.5 < minPixels) continue;
    if (start < 0 || y - last > gapRows) start = y;
    last = y;
    if (best < 0 || last - start > bestEnd - best) best = start, bestEnd = last;
  }
  if (best < 0 || image.height == 0) return {};
  return {double(best) / double(image.height), double(bestEnd + 1) / double(image.height)};
}

// Share of the frame's height that a thing of the colour `wanted` stands (see RowsOfColour).
inline double HeightOfColour(const Image& image, Rgb wanted, float tolerance = 0.03f, int minPixels = 3) {
  return RowsOfColour(image, wanted, tolerance, minPixels).height();
}

// Share of pixels where two frames of one size differ by more than `threshold` (0..255) in some
// channel; 1 when the sizes differ.
inline double ShareDiffering(const Image& a, const Image& b, int threshold = 12) {
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return 1.0;
  size_t differing = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > threshold) {
        ++differing;
        break;
      }
  return a.rgb.empty() ? 0.0 : double(differing) / double(a.rgb.size() / 3);
}

// The part of an image from (x0, y0) up to, not including, (x1, y1), in pixels from the top left;
// clipped to the image.
inline Image Crop(const Image& image, int x0, int y0, int x1, int y1) {
  x0 = std::clamp(x0, 0, image.width), x1 = std::clamp(x1, x0, image.width);
  y0 = std::clamp(y0, 0, image.height), y1 = std::clamp(y1, y0, image.height);
  Image out{x1 - x0, y1 - y0, {}};
  out.rgb.reserve(size_t(out.width) * size_t(out.height) * 3);
  for (int y = y0; y < y1; ++y) {
    const auto row = image.rgb.begin() + (std::ptrdiff_t(y) * image.width + x0) * 3;
    out.rgb.insert(out.rgb.end(), row, row + std::ptrdiff_t(out.width) * 3);
  }
  return out;
}

// "0.42,0.68,0.47" (0..1 each) or "#6BAD78"; false for anything else.
inline bool ParseColour(const std::string& text, Rgb& out) {
  if (text.size() == 7 && text[0] == '#') {
    unsigned value = 0;
    for (size_t i = 1; i < 7; ++i) {
      const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + unsigned(digit);
    }
    out = {float((value >> 16) & 255) / 255.0f, float((value >> 8) & 255) / 255.0f, float(value & 255) / 255.0f};
    return true;
  }
  std::array<float, 3> parts{};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? text.find(',', start) : text.size();
    if (end == std::string::npos) return false;
    try {
      size_t used = 0;
      const std::string part = text.substr(start, end - start);
      parts[i] = std::stof(part, &used);
      if (used != part.size() || parts[i] < 0 || parts[i] > 1) return false;
    } catch (...) {
      return false;
    }
    start = end + 1;
  }
  out = {parts[0], parts[1], parts[2]};
  return true;
}

}  // namespace imagecheck
