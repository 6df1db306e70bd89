#pragma once
// Turns SDL's mouse and touch events into the engine's pointers (InputSystem).
//  - The left mouse button is pointer 0; other buttons are ignored. Moves count while it is held.
//  - Each finger gets a pointer id of its own from 1 up, for as long as it touches.
//  - Mouse events that SDL makes up from touches are dropped, so no press is delivered twice.
//  - Positions become drawable pixels with the origin at the bottom left, as the engine counts.
#include <SDL_events.h>

#include <array>

namespace engine {
class InputSystem;
}

namespace app {

class SdlPointerFeeder {
 public:
  static constexpr int kMousePointer = 0;
  static constexpr int kMaxFingers = 16;

  // The drawable size in pixels and pixels per window point (high-DPI screens have more than one).
  void SetScreen(int drawableWidth, int drawableHeight, float pixelsPerPointX, float pixelsPerPointY);
  // Feeds one event; false when it is no pointer event of ours.
  bool Handle(const SDL_Event& event, engine::InputSystem& input);
  // Lets go of everything (focus lost, minimised): held pointers end as cancelled.
  void CancelAll(engine::InputSystem& input);

 private:
  struct Finger {
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    bool used = false;
  };
  int FindFinger(SDL_TouchID touch, SDL_FingerID finger) const;
  int AddFinger(SDL_TouchID touch, SDL_FingerID finger);
  float FlipY(float topDownPixels) const;

  std::array<Finger, kMaxFingers> fingers_{};
  bool mouseHeld_ = false;
  int width_ = 1;
  int height_ = 1;
  float scaleX_ = 1;
  float scaleY_ = 1;
};

}  // namespace app
