/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps its size in pixels. Open tries
 * multisampling first and settles for a plain window when that gives no context or a software
 * renderer. The other methods use the window without checking it, so they need a successful Open.
 */
#include "app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include <epoxy/gl.h>

namespace app {

namespace {

constexpr int kMultisamples = 4;

// Reads the renderer's name from the current context, so one must exist.
bool SoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

// A 9:16 window as tall as most of the display's usable height allows.
void DefaultPortraitSize(int& width, int& height) {
  // These values stand when SDL cannot report the display. A usable area of 1920 x 1040 gives a
  // height of 936 and a width of 526.
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  height = std::max(320, int(usable.h * 0.9f));
  width = height * 9 / 16;
  if (width > usable.w) {
    // On a narrow display the width leads instead: 400 x 1000 first gives 506 x 900, then 400 x
    // 711.
    width = std::max(180, usable.w);
    height = width * 16 / 9;
  }
}

}  // namespace

// The context goes before its window, and the video system last. The checks allow for an Open that
// stopped halfway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // Software GL (llvmpipe) offers 3.3 in the core profile only, so ask for it before the window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  if (width <= 0 || height <= 0) DefaultPortraitSize(width, height);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Smooth edges where the graphics hardware offers multisampling. Software GL renders every
  // sample on the processor, at two to four times the cost of a frame, so it draws without.
  for (const int samples : {kMultisamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // Creating the context also makes it current, which SoftwareRenderer relies on. The second
    // pass asks for no samples and accepts any renderer.
    if (context_ && (samples == 0 || !SoftwareRenderer())) break;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    // The sample count is part of the window's pixel format, so the window has to be made again
    // along with the context.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // -1 asks for adaptive sync, which swaps a late frame at once; where it is not supported,
  // ordinary sync is used.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  RefreshDrawableSize();
  return true;
}

// On high-density displays the window is measured in points and the drawable in pixels: 540 points
// over 1080 pixels give a factor of 2. A window of size 0 gets 1 instead of a division by zero.
void Window::RefreshDrawableSize() {
  int pointsW = 0, pointsH = 0;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  pixelsPerPointX_ = pointsW > 0 ? float(drawableWidth_) / float(pointsW) : 1.0f;
  pixelsPerPointY_ = pointsH > 0 ? float(drawableHeight_) / float(pointsH) : 1.0f;
}

void Window::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Switching modes changes the drawable, so the stored size and factors are read again.
  RefreshDrawableSize();
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace app
