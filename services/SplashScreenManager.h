#pragma once
// Fades a logo overlay away at app start: the logo stays, fades out, then the background fades
// and the overlay switches off (with the defaults: logo fade 1.0-2.75 s, background 2.75-4.0 s,
// finished from 3.375 s). Plays only when the scene data asks for it in this kind of build.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/Singleton.h"

namespace engine {
class Canvas;
class Image;
}  // namespace engine

namespace QuorvaneSDKSlim {

class SplashScreenManager : public Singleton<SplashScreenManager> {
 public:
  engine::Event<> OnSplashScreenShownStart;     // 0.1 s into the splash
  engine::Event<> OnSplashScreenShownFinished;  // once the overlay is off
  bool ShowSplash = false;          // scene data: play in a built program
  bool ShowSplashOnEditor = false;  // scene data: play in the development environment
  // False while the splash plays, true again from the middle of the background fade.
  bool IsFinished = true;
  float LogoFadeDuration = 1.75f;
  float LogoFadeDelay = 1.0f;
  float BackgroundFadeDuration = 1.25f;
  float BackgroundFadeDelay = 0.0f;
  engine::Ref<engine::Canvas> m_SplashCanvas;      // else the first canvas among the children
  engine::Ref<engine::Image> m_SplashBackground;   // else the descendant "SplashBackground"
  engine::Ref<engine::Image> m_SplashLogo;         // else the descendant "SplashLogo"

 protected:
  void OnAwakeEvent() override;

 private:
  void PlaySplash();
};

}  // namespace QuorvaneSDKSlim
