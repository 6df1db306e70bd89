#pragma once
// The developer overlay (F1), drawn with Dear ImGui over the game: the game state, level counter
// and specification, a level picker, the remote values with where each came from, the ad formats'
// states with buttons that make the next ad load fill or fail, the last analytics events, and the
// frame time. While it is open, presses on it do not reach the game.
#include <deque>
#include <string>

#include <SDL.h>

namespace app {

class DevOverlay {
 public:
  DevOverlay() = default;
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  // After the GL context is current. False when ImGui cannot start (the game runs without it).
  bool Init(SDL_Window* window, void* glContext);
  // True when the overlay took the event (F1, or a press on the overlay while it is open).
  bool HandleEvent(const SDL_Event& event);
  void Draw(float frameSeconds);
  bool visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }

 private:
  void DrawGame();
  void DrawRemoteValues();
  void DrawAds();
  void DrawAnalytics();

  bool ready_ = false;
  bool visible_ = false;
  int pickedLevel_ = 1;
  float frameMs_ = 0;
  std::deque<std::string> events_;  // the last analytics events, newest first
};

}  // namespace app
