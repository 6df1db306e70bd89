#pragma once
// The program's one SDL window with its OpenGL 3.3 core context.
//  - Portrait 9:16 by default, fitted to the display; resizable and high-DPI aware: drawing uses
//    drawableWidth/Height (pixels), which can differ from the window size (points).
//  - ToggleFullscreen switches between the window and borderless full screen (F11).
//  - Vsync is on when the driver allows it (adaptive first); the game clock never relies on it.
#include <cstdint>
#include <string>

struct SDL_Window;

namespace app {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window; width/height 0 picks the default portrait size. False with `error` set when
  // SDL, the window or a 3.3 core context cannot be had.
  bool Open(const std::string& title, int width, int height, std::string& error);
  void ToggleFullscreen();
  void Swap();

  // Reads the drawable size again; call after every resize or display change.
  void RefreshDrawableSize();
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Drawable pixels per window point (1 without high-DPI scaling).
  float pixelsPerPointX() const { return pixelsPerPointX_; }
  float pixelsPerPointY() const { return pixelsPerPointY_; }
  uint32_t id() const;
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  float pixelsPerPointX_ = 1;
  float pixelsPerPointY_ = 1;
};

}  // namespace app
