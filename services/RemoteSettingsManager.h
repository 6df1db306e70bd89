#pragma once
// Holds the remote configuration and announces each fetch result (see ManagersBase.h for what
// is built so far: no fetch starts yet, so the event is not raised by the program itself).
#include <string>

#include "engine/core/Event.h"
#include "services/FirebaseRemoteConfigBase.h"
#include "services/Singleton.h"

namespace QuorvaneSDKSlim {

class RemoteSettingsManager : public Singleton<RemoteSettingsManager> {
 public:
  // Raised with the outcome of every fetch; the continue allowance is reloaded on it.
  static inline engine::Event<bool> OnFirebaseRemotConfigUpdated;

  std::string RemoteURL;
  QuorvaneSDKSlim::FirebaseRemoteConfig FirebaseRemoteConfig;
};

// The continue allowance per level, read afresh from its cached remote value (through the
// bootstrap's remote settings when there are some; the key and default are the same either way).
int CachedMaxContinueAmount();

}  // namespace QuorvaneSDKSlim
