/*
 * Registers the bootstrap component and runs its wake-up: singleton setup first, then the flag
 * that carries it across scene loads, then the log switch taken from the general settings. The
 * manager references are plain scene data that Reset can refill from the object's hierarchy. The
 * remaining methods are small commands that act on the active scene or on storage.
 */
#include "services/ManagersBase.h"

#include "engine/core/Log.h"
#include "services/ActiveScene.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManagerBase.h"
#include "services/GameManagerBase.h"
#include "services/GeneralSettings.h"
#include "services/HapticManager.h"
#include "services/InteractionManager.h"
#include "services/Managers.h"
#include "services/RemoteSettingsManager.h"
#include "services/ServiceReflection.h"
#include "services/SplashScreenManager.h"
#include "services/StorageManager.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(ManagersBase, engine::Behaviour) {
  // Adds DontDestroyLoad to the scene data, although ValidateManagers sets it to true on waking
  // whatever value was stored.
  AddSingletonFields(type);
  type.Field("IsHapticEnabled", &ManagersBase::IsHapticEnabled);
  type.Field("SplashScreen", &ManagersBase::SplashScreen);
  type.Field("Ads", &ManagersBase::Ads);
  type.Field("Analytics", &ManagersBase::Analytics);
  type.Field("RemoteSettings", &ManagersBase::RemoteSettings);
  type.Field("Storage", &ManagersBase::Storage);
  type.Field("GameManager", &ManagersBase::GameManager);
  type.Field("HapticManager", &ManagersBase::HapticManager);
  type.Field("InteractionManager", &ManagersBase::InteractionManager);
}
QUORVANE_COMPONENT(Managers, ManagersBase) {}

// The managers without a file of their own.
QUORVANE_COMPONENT(HapticManager, engine::Behaviour) {}
QUORVANE_COMPONENT(InteractionManager, engine::Behaviour) { type.Field("RateUsPopup", &InteractionManager::RateUsPopup); }

void ManagersBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  ValidateManagers();
  // Without general settings the log keeps the state it already had.
  if (const GeneralSettings* settings = GeneralSettings::Load()) engine::Log::SetEnabled(settings->IsDebugEnabled);
}

void ManagersBase::ValidateManagers() {
  // The engine runs one scene, so the bootstrap's scene is always the active one.
  DontDestroyLoad = true;
}

void ManagersBase::ProcessValidateManagers() {
  // Validation is editing help: while the game runs it leaves the scene data as it is.
  if (!engine::Runtime::HasCurrent()) ValidateManagers();
}

// Overwrites all eight references, including ones set by hand, so run it before making manual
// changes.
void ManagersBase::Reset() {
  SplashScreen = GetComponentInChildren<SplashScreenManager>(true);
  Ads = GetComponentInChildren<AdsManager>(true);
  Analytics = GetComponentInChildren<AnalyticsManager>(true);
  RemoteSettings = GetComponentInChildren<RemoteSettingsManager>(true);
  Storage = GetComponentInChildren<StorageManager>(true);
  // The type is qualified here and below because, inside this class, the member of the same name
  // hides it.
  GameManager = GetComponentInChildren<QuorvaneSDKSlim::GameManager>(true);
  HapticManager = GetComponentInChildren<QuorvaneSDKSlim::HapticManager>(true);
  InteractionManager = GetComponentInChildren<QuorvaneSDKSlim::InteractionManager>(true);
}

void ManagersBase::ReloadScene() { ActiveScene::Reload(); }

void ManagersBase::SimulateLevelFailed() {
  // Reads the stored count and writes it back one higher, so 2 becomes 3; without a storage
  // manager nothing is counted.
  if (Storage) Storage->SetGameOverSessionAttempts(Storage->GameOverSessionAttempts() + 1);
}

}  // namespace QuorvaneSDKSlim
