/*
 * Fills in the overlay references the scene data left empty, then, if this kind of build asks for
 * it, lays the whole splash out as one tween sequence. Appended steps run one after another, while
 * two inserted callbacks sit at fixed times: the start event and the moment IsFinished turns true.
 * Completion switches the canvas off and raises the finished event.
 */
#include "services/SplashScreenManager.h"

#include "engine/platform/Application.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/ExtensionMethods.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(SplashScreenManager, engine::Behaviour) {
  AddSingletonFields(type);
  type.Field("ShowSplash", &SplashScreenManager::ShowSplash);
  type.Field("ShowSplashOnEditor", &SplashScreenManager::ShowSplashOnEditor);
  type.Field("LogoFadeDuration", &SplashScreenManager::LogoFadeDuration);
  type.Field("LogoFadeDelay", &SplashScreenManager::LogoFadeDelay);
  type.Field("BackgroundFadeDuration", &SplashScreenManager::BackgroundFadeDuration);
  type.Field("BackgroundFadeDelay", &SplashScreenManager::BackgroundFadeDelay);
  type.Field("m_SplashCanvas", &SplashScreenManager::m_SplashCanvas);
  type.Field("m_SplashBackground", &SplashScreenManager::m_SplashBackground);
  type.Field("m_SplashLogo", &SplashScreenManager::m_SplashLogo);
}

void SplashScreenManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  if (!m_SplashCanvas) m_SplashCanvas = GetComponentInChildren<engine::Canvas>(true);
  if (!m_SplashBackground) m_SplashBackground = ExtensionMethods::FindDeepChild<engine::Image>(transform(), "SplashBackground");
  if (!m_SplashLogo) m_SplashLogo = ExtensionMethods::FindDeepChild<engine::Image>(transform(), "SplashLogo");

  // Each flag counts in one environment alone: with ShowSplash set and ShowSplashOnEditor clear,
  // the editor skips the splash and a built program plays it.
  const bool play = engine::Application::IsEditor() ? ShowSplashOnEditor : ShowSplash;
  if (play) PlaySplash();
}

void SplashScreenManager::PlaySplash() {
  // IsFinished starts out true, so code that waits on it is not held up when no splash plays.
  IsFinished = false;
  if (m_SplashBackground) m_SplashBackground->gameObject()->SetActive(true);

  engine::Sequence splash = engine::Sequence::Create().SetLink(this);
  splash.InsertCallback(0.1f, [this] { OnSplashScreenShownStart.Raise(); });
  splash.AppendInterval(LogoFadeDelay);
  // Memory goes as its objects go, so there is nothing to reclaim once the logo has faded.
  if (m_SplashLogo) splash.Append(engine::Tween::Fade(m_SplashLogo.Get(), 0.0f, LogoFadeDuration));
  splash.AppendInterval(BackgroundFadeDelay);
  if (m_SplashBackground) splash.Append(engine::Tween::Fade(m_SplashBackground.Get(), 0.0f, BackgroundFadeDuration));
  const float finishedAt = LogoFadeDelay + LogoFadeDuration + BackgroundFadeDelay + BackgroundFadeDuration * 0.5f;
  splash.InsertCallback(finishedAt, [this] { IsFinished = true; });
  splash.OnComplete([this] {
    // The canvas goes off before the event is raised, so listeners find the overlay already gone.
    if (m_SplashCanvas) m_SplashCanvas->gameObject()->SetActive(false);
    OnSplashScreenShownFinished.Raise();
  });
}

}  // namespace QuorvaneSDKSlim
