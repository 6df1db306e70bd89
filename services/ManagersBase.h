#pragma once
// The bootstrap of the service layer: the one place every part of the program reaches the
// service managers through, as `Managers::Instance()->Storage`, `->Analytics`, `->Ads` ...
// Its references are set in the scene data; it creates nothing and fills nothing in by itself.
//
// The analytics, ads and remote-settings managers talk to the outside services of
// services/OutsideServices.h; the haptics and interaction managers are placeholders so far.
#include <string>

#include "engine/core/Ref.h"
#include "services/Singleton.h"

namespace QuorvaneSDKSlim {

class Managers;
class SplashScreenManager;
class AdsManager;
class AnalyticsManager;
class RemoteSettingsManager;
class StorageManager;
class GameManager;
class HapticManager;
class InteractionManager;

class ManagersBase : public Singleton<Managers> {
 public:
  bool IsHapticEnabled = false;
  engine::Ref<SplashScreenManager> SplashScreen;
  engine::Ref<AdsManager> Ads;
  engine::Ref<AnalyticsManager> Analytics;
  engine::Ref<RemoteSettingsManager> RemoteSettings;
  engine::Ref<StorageManager> Storage;
  engine::Ref<QuorvaneSDKSlim::GameManager> GameManager;
  engine::Ref<QuorvaneSDKSlim::HapticManager> HapticManager;
  engine::Ref<QuorvaneSDKSlim::InteractionManager> InteractionManager;

  // Editing help: takes each manager from this object or its children.
  virtual void Reset();
  // Marks the bootstrap to survive scene loads when it sits in the active scene.
  virtual void ValidateManagers();

  void ProcessValidateManagers();
  void ReloadScene();
  void SelectGameSettings() {}
  // Developer tools: counts one more level failed without continuing.
  void SimulateLevelFailed();

 protected:
  void OnAwakeEvent() override;
};

}  // namespace QuorvaneSDKSlim
