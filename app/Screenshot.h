#pragma once
// Saving the frame on screen as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// OpenGL reads pixels bottom row first; image files start at the top.
void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels);

// Reads the current framebuffer (`width` x `height` pixels) and writes it as an RGB PNG; false
// with `error` set when the file cannot be written.
bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error);

}  // namespace app
