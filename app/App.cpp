#include "app/App.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/FrameRateMeter.h"
#include "app/GameHost.h"
#include "app/OpenAlAudioBackend.h"
#include "app/Screenshot.h"
#include "app/SdlHaptics.h"
#include "app/UrlOpening.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderWorld.h"

namespace app {

namespace {
constexpr const char* kTitle = "Tiptoe";
// SDL_GetPrefPath's folder names; fixed, so saves are found again on every launch.
constexpr const char* kPrefOrganisation = "Tiptoe";
constexpr const char* kPrefApplication = "tiptoe";
// The simulator's frame; also the length of the first frame after a start or a pause.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

void Complain(const std::string& message) { std::fprintf(stderr, "tiptoe: %s\n", message.c_str()); }
}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
  ui_.reset();  // GPU objects go while the context is alive
  renderer_.reset();
  host_.reset();
  QuorvaneSDKSlim::HapticsFacility::Install(nullptr);  // lets SDL's haptics go before SDL quits
}

bool App::ResolveDataDir(std::string& error) {
  if (!options_.dataDir.empty()) {
    dataDir_ = options_.dataDir;
    return true;
  }
  char* pref = SDL_GetPrefPath(kPrefOrganisation, kPrefApplication);
  if (!pref) {
    error = std::string("cannot find a folder for saves (") + SDL_GetError() + "); pass --data-dir DIR";
    return false;
  }
  dataDir_ = pref;
  SDL_free(pref);
  return true;
}

bool App::Start(std::string& error) {
  // Touches arrive as touches only, and the mouse as the mouse: nothing is delivered twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (!ResolveDataDir(error)) return false;
  if (!window_.Open(kTitle, options_.windowWidth, options_.windowHeight, error)) return false;
  // The renderer's speed is what a measurement is after, not the display's refresh.
  if (options_.measureSeconds > 0) SDL_GL_SetSwapInterval(0);

  renderer_ = std::make_unique<SceneRenderer>();
  if (!renderer_->Init(error)) return false;
  renderer_->SetShadows(options_.shadows);

  if (!options_.assetsDir.empty()) {
    std::error_code assetsError;  // a name too long for the file system is a plain "no such folder"
    if (!std::filesystem::is_directory(options_.assetsDir, assetsError)) {
      error = "no assets folder at " + options_.assetsDir;
      return false;
    }
    engine::AssetDatabase::SetDefaultRoot(options_.assetsDir);
  }
  ui_ = std::make_unique<UiRenderer>();
  if (!ui_->Init(engine::AssetDatabase::Default().root() / kFontFile, error)) return false;

  overlay_ = std::make_unique<DevOverlay>();
  if (!overlay_->Init(window_.sdlWindow(), window_.glContext())) {
    Complain("the developer overlay is off: Dear ImGui could not start");
    overlay_.reset();
  }
  if (overlay_) overlay_->SetVisible(options_.overlay);

  InstallUrlOpener();
  QuorvaneSDKSlim::HapticsFacility::Install(std::make_unique<SdlHaptics>());
  auto runtimeReady = [this] {
    StartAudio();
    ScreenChanged();  // the scene lays its canvases out for the real screen from the first frame
  };
  host_ = options_.demo ? MakeDemoHost(runtimeReady) : MakeSessionHost(options_, dataDir_, runtimeReady);
  if (!host_->Start(error)) return false;
  ScreenChanged();
  return true;
}

void App::StartAudio() {
  std::string why;
  auto backend = OpenAlAudioBackend::Open(why);
  if (!backend) {
    // CI machines and servers have no sound card: the game plays on, silent.
    Complain("sound is off: " + why);
    return;
  }
  audio_ = backend.get();
  engine::AudioSystem::Current().SetBackend(std::move(backend));
}

void App::ScreenChanged() {
  window_.RefreshDrawableSize();
  pointers_.SetScreen(window_.drawableWidth(), window_.drawableHeight(), window_.pixelsPerPointX(),
                      window_.pixelsPerPointY());
  engine::InputSystem::Current().SetScreenSize(window_.drawableWidth(), window_.drawableHeight());
}

void App::UpdatePause() {
  const bool paused = !Unattended() && (minimised_ || focusLost_ || inBackground_);
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) pointers_.CancelAll(engine::InputSystem::Current());
  if (audio_) audio_->SetPaused(paused);
  engine::Application::OnApplicationPause.Raise(paused);
}

void App::HandleEvent(const SDL_Event& event) {
  if (overlay_ && overlay_->HandleEvent(event)) return;
  switch (event.type) {
    case SDL_QUIT:
      running_ = false;
      return;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE) running_ = false;
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        window_.ToggleFullscreen();
        ScreenChanged();
      }
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: ScreenChanged(); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; ScreenChanged(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        default: break;
      }
      UpdatePause();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      inBackground_ = true;
      UpdatePause();
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      inBackground_ = false;
      UpdatePause();
      return;
    default:
      if (!paused_) pointers_.Handle(event, engine::InputSystem::Current());
      return;
  }
}

int App::Run() {
  if (options_.help) {
    std::fputs(AppOptions::Usage(), stdout);
    return 0;
  }
  std::string error;
  if (!Start(error)) {
    Complain(error);
    return 1;
  }

  FrameRateMeter meter(options_.measureSeconds);
  const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
  Uint64 last = 0;  // 0: no frame yet, or the game was paused
  while (running_) {
    SDL_Event event;
    if (paused_) {
      // Nothing to draw: sleep until the window comes back.
      if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
      last = 0;
    }
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (!running_ || paused_) continue;

    const Uint64 now = SDL_GetPerformanceCounter();
    const bool timed = last != 0;  // the first frame after a start or a pause has no real length
    // A screenshot run steps on the simulator's clock however long a frame takes to draw, so its
    // frame at --at shows what tiptoe-sim's trace of the same input and seed shows.
    const bool stepped = !options_.screenshotFile.empty();
    const float dt = timed && !stepped ? float(double(now - last) / ticksPerSecond) : kFrameSeconds;
    last = now;
    SceneRenderer::FitCameras(engine::RenderWorld::Current(), window_.drawableWidth(), window_.drawableHeight());
    host_->Step(dt);
    renderer_->Draw(engine::RenderWorld::Current(), window_.drawableWidth(), window_.drawableHeight());
    ui_->Draw(window_.drawableWidth(), window_.drawableHeight());
    if (overlay_) overlay_->Draw(dt);

    if (!options_.screenshotFile.empty() && host_->runtime().time().time >= options_.atGameTime) {
      if (!SaveFramebufferPng(options_.screenshotFile, window_.drawableWidth(), window_.drawableHeight(), error)) {
        Complain(error);
        exitCode_ = 1;
      }
      running_ = false;
    }
    window_.Swap();

    if (options_.measureSeconds > 0 && timed && host_->runtime().time().time >= options_.atGameTime) {
      meter.AddFrame(dt);
      if (meter.Done()) {
        std::printf("tiptoe: median %.1f frames a second over %.1f s at %d x %d (%zu frames)\n", meter.MedianFps(),
                    options_.measureSeconds, window_.drawableWidth(), window_.drawableHeight(), meter.frameCount());
        running_ = false;
      }
    }
  }
  return exitCode_;
}

}  // namespace app
