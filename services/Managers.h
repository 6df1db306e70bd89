#pragma once
// The bootstrap with every manager it reaches, so `Managers::Instance()->Storage->...` compiles
// wherever this is included.
#include "services/AdsManager.h"
#include "services/AnalyticsManagerBase.h"
#include "services/GameManagerBase.h"
#include "services/HapticManager.h"
#include "services/InteractionManager.h"
#include "services/ManagersBase.h"
#include "services/RemoteSettingsManager.h"
#include "services/SplashScreenManager.h"
#include "services/StorageManager.h"

namespace QuorvaneSDKSlim {

class Managers : public ManagersBase {};

}  // namespace QuorvaneSDKSlim
