/*
 * Translates SDL mouse and finger events into press, move and release calls on the input system,
 * with positions scaled to pixels, clamped to the screen and flipped so that y grows upwards.
 * Handle takes one event at a time and keeps the state that pairs presses with releases: a flag
 * for the mouse button and a table of finger slots. SetScreen has to be kept current, since
 * scaling, clamping and flipping all use its values.
 */
#include "app/SdlPointerFeeder.h"

#include <SDL_touch.h>

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace app {

void SdlPointerFeeder::SetScreen(int drawableWidth, int drawableHeight, float pixelsPerPointX,
                                 float pixelsPerPointY) {
  // At least 1, so the upper bounds width_ - 1 and height_ - 1 never fall below 0, which
  // std::clamp does not allow.
  width_ = std::max(drawableWidth, 1);
  height_ = std::max(drawableHeight, 1);
  scaleX_ = pixelsPerPointX;
  scaleY_ = pixelsPerPointY;
}

float SdlPointerFeeder::FlipY(float topDownPixels) const {
  // With a height of 600, the top edge 0 becomes 599, and 599 or more becomes 0.
  return float(height_ - 1) - std::clamp(topDownPixels, 0.0f, float(height_ - 1));
}

int SdlPointerFeeder::FindFinger(SDL_TouchID touch, SDL_FingerID finger) const {
  // Both ids must match, so equal finger ids from two touch devices stay apart.
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingers_[i].used && fingers_[i].touch == touch && fingers_[i].finger == finger) return i;
  return -1;
}

int SdlPointerFeeder::AddFinger(SDL_TouchID touch, SDL_FingerID finger) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingers_[i].used) {
      // The lowest free slot is taken, so a lifted finger's pointer id can pass to the next finger
      // that lands.
      fingers_[i] = {touch, finger, true};
      return i;
    }
  return -1;  // more fingers than anyone plays with: the extra ones are ignored
}

bool SdlPointerFeeder::Handle(const SDL_Event& event, engine::InputSystem& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
      const engine::Vector2 at(std::clamp(b.x * scaleX_, 0.0f, float(width_ - 1)), FlipY(b.y * scaleY_));
      // The flag keeps presses and releases in pairs: a release without a known press, as after
      // CancelAll, is consumed but not passed on.
      if (event.type == SDL_MOUSEBUTTONDOWN && !mouseHeld_) {
        mouseHeld_ = true;
        input.PointerDown(kMousePointer, at);
      } else if (event.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
        mouseHeld_ = false;
        input.PointerUp(kMousePointer, at);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return false;
      input.PointerMove(kMousePointer,
                        engine::Vector2(std::clamp(m.x * scaleX_, 0.0f, float(width_ - 1)), FlipY(m.y * scaleY_)));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      // Finger positions are fractions of the window.
      const engine::Vector2 at(std::clamp(f.x * float(width_), 0.0f, float(width_ - 1)), FlipY(f.y * float(height_)));
      // No slot on a motion or lift means a finger beyond the table's size or one dropped by
      // CancelAll; its event is consumed without reaching the input system.
      int slot = FindFinger(f.touchId, f.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        if (slot >= 0) return true;  // already down: a repeated press is not a new one
        slot = AddFinger(f.touchId, f.fingerId);
        if (slot >= 0) input.PointerDown(slot + 1, at);
      } else if (slot >= 0) {
        if (event.type == SDL_FINGERMOTION) {
          input.PointerMove(slot + 1, at);
        } else {
          input.PointerUp(slot + 1, at);
          fingers_[slot].used = false;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

void SdlPointerFeeder::CancelAll(engine::InputSystem& input) {
  input.CancelAll();
  // Fingers still on the glass lose their slots too, so they stay silent until they press again.
  for (Finger& f : fingers_) f.used = false;
  mouseHeld_ = false;
}

}  // namespace app
