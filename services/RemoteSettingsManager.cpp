/*
 * Waits for the Firebase-ready event, then applies the defaults, starts a fetch and passes its
 * outcome on to listeners. It also remembers whether that fetch brought new values, which SourceOf
 * uses to tell fetched values from cached ones.
 */
#include "services/RemoteSettingsManager.h"

#include "engine/storage/Prefs.h"
#include "services/AnalyticsManagerBase.h"
#include "services/Managers.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(RemoteSettingsManager, engine::Behaviour) {
  AddSingletonFields(type);
  type.Field("RemoteURL", &RemoteSettingsManager::RemoteURL);
}

void RemoteSettingsManager::OnEnable() {
  // An instance flagged as destroyed must not subscribe, or it would start a fetch of its own.
  if (m_IsDestroyed) return;
  AnalyticsManagerBase::OnFirebaseInitializedEvent.Add(this, &RemoteSettingsManager::OnFirebaseInitialized);
}

void RemoteSettingsManager::OnDisable() {
  AnalyticsManagerBase::OnFirebaseInitializedEvent.Remove(this, &RemoteSettingsManager::OnFirebaseInitialized);
}

void RemoteSettingsManager::OnFirebaseInitialized() {
  FirebaseRemoteConfig.SetDefaults();
  // The fetch can finish after this component is gone, so the callback holds a reference it can
  // test instead of a bare `this`. The outcome is announced either way.
  const engine::Ref<RemoteSettingsManager> self(this);
  FirebaseRemoteConfig.Fetch([self](bool updated) {
    if (RemoteSettingsManager* me = self.Get()) me->m_FetchedThisLaunch = updated;
    OnFirebaseRemotConfigUpdated.Raise(updated);
  });
}

void RemoteSettingsManager::SetProductionMode() {
  FirebaseRemoteConfig.IsDeveloperMode = false;
  FirebaseRemoteConfig.FetchTimeSpanHours = 12;
}

void RemoteSettingsManager::SetTestMode() {
  FirebaseRemoteConfig.IsDeveloperMode = true;
  FirebaseRemoteConfig.FetchTimeSpanHours = 0;
}

// Clears every stored preference, not just the remote values.
void RemoteSettingsManager::ClearStoredSettings() { engine::Prefs::DeleteAll(); }

// A key with no stored value counts as Default even after a successful fetch. A stored one is
// Fetched if this launch's fetch brought new values, otherwise Cached.
RemoteSettingsManager::Source RemoteSettingsManager::SourceOf(const std::string& key) const {
  if (!engine::Prefs::HasKey(key)) return Source::Default;
  return m_FetchedThisLaunch ? Source::Fetched : Source::Cached;
}

const FirebaseRemoteConfig& RemoteConfigRecord() {
  if (RemoteSettingsManager* remote = Managers::Instance()->RemoteSettings.Get()) return remote->FirebaseRemoteConfig;
  // Static, so the returned reference stays valid after the call.
  static const FirebaseRemoteConfig kDefaults;
  return kDefaults;
}

int CachedMaxContinueAmount() { return RemoteConfigRecord().MaxContinueAmount.Value(); }

}  // namespace QuorvaneSDKSlim
