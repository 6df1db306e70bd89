#pragma once
// The desktop program's main loop: window events, input, the game's frame on the real clock,
// drawing, screenshots and frame-rate measurement.
//  - The game pauses (no frames, sound held, pointers cancelled) while the window is minimised,
//    has lost focus or the system sends the program to the background; the clock skips the pause.
//  - Esc quits; F11 toggles full screen.
//  - Unattended runs (--screenshot, --measure) never pause: nobody is there to give focus back.
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/DevOverlay.h"
#include "app/SceneRenderer.h"
#include "app/SdlPointerFeeder.h"
#include "app/UiRenderer.h"
#include "app/Window.h"

union SDL_Event;

namespace app {

class GameHost;
class OpenAlAudioBackend;

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  // Runs until the player quits; the process exit code.
  int Run();

 private:
  bool Start(std::string& error);
  bool ResolveDataDir(std::string& error);
  void StartAudio();
  void HandleEvent(const SDL_Event& event);
  void ScreenChanged();
  void UpdatePause();
  bool Unattended() const { return !options_.screenshotFile.empty() || options_.measureSeconds > 0; }

  AppOptions options_;
  std::string dataDir_;
  Window window_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<DevOverlay> overlay_;
  OpenAlAudioBackend* audio_ = nullptr;  // owned by the engine's AudioSystem once handed over
  SdlPointerFeeder pointers_;
  bool running_ = true;
  bool minimised_ = false;
  bool focusLost_ = false;
  bool inBackground_ = false;
  bool paused_ = false;
  int exitCode_ = 0;
};

}  // namespace app
