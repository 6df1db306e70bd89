#include "services/RemoteSettingsManager.h"

#include "services/Managers.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(RemoteSettingsManager, engine::Behaviour) {
  AddSingletonFields(type);
  type.Field("RemoteURL", &RemoteSettingsManager::RemoteURL);
}

int CachedMaxContinueAmount() {
  if (RemoteSettingsManager* remote = Managers::Instance()->RemoteSettings.Get())
    return remote->FirebaseRemoteConfig.MaxContinueAmount.Value();
  return FirebaseRemoteConfig().MaxContinueAmount.Value();
}

}  // namespace QuorvaneSDKSlim
