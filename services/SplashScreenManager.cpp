#include "services/SplashScreenManager.h"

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
}

void SplashScreenManager::OnAwakeEvent() { Singleton::OnAwakeEvent(); }

void SplashScreenManager::PlaySplash() {}

}  // namespace QuorvaneSDKSlim
