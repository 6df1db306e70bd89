/*
 * Copies the framebuffer's pixels into memory as packed RGB bytes, reverses the order of the rows
 * and hands them to stb_image_write as a PNG.
 */
#include "app/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace app {

void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels) {
  const size_t row = size_t(width) * size_t(channels);
  // The indices meet in the middle, so an odd middle row stays put: height 5 swaps rows 0 and 4,
  // then 1 and 3.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row, pixels.begin() + bottom * row);
}

bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
  // GL pads rows to 4 bytes by default: a row 5 pixels wide is 15 bytes and would take 16, running
  // past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  FlipRows(pixels, width, height, 3);
  // Cleared first, so the message below cannot quote the reason of some earlier failure.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
    error = "cannot write the screenshot " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace app
