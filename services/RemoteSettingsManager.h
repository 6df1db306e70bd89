#pragma once
// Holds the remote configuration record. Once the analytics layer reports the Firebase service
// ready, it sets the in-app defaults and fetches once; the outcome is announced through
// OnFirebaseRemotConfigUpdated (true: fresh values were copied; false: failed, throttled or
// pending, and the readers keep the cached values or the defaults).
#include <string>

#include "engine/core/Event.h"
#include "services/FirebaseRemoteConfigBase.h"
#include "services/Singleton.h"

namespace QuorvaneSDKSlim {

class RemoteSettingsManager : public Singleton<RemoteSettingsManager> {
 public:
  static inline engine::Event<bool> OnFirebaseRemotConfigUpdated;

  std::string RemoteURL;
  QuorvaneSDKSlim::FirebaseRemoteConfig FirebaseRemoteConfig;

  void OnFirebaseInitialized();
  // Developer commands.
  void SetProductionMode();
  void SetTestMode();
  void ClearStoredSettings();

  // Where each value shown by the developer tools came from in this launch.
  enum class Source { Default, Cached, Fetched };
  Source SourceOf(const std::string& key) const;
  bool HasFetched() const { return m_FetchedThisLaunch; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool m_FetchedThisLaunch = false;
};

// The record in use: the bootstrap's remote settings when there are some, else a record with
// the in-app defaults (the keys and defaults are the same either way).
const FirebaseRemoteConfig& RemoteConfigRecord();

// The continue allowance per level, read afresh from its cached remote value.
int CachedMaxContinueAmount();

}  // namespace QuorvaneSDKSlim
