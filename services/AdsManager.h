#pragma once
// Decides when ads are shown (see ManagersBase.h for what is built so far).
#include "services/Singleton.h"

namespace QuorvaneSDKSlim {

class AdsManager : public Singleton<AdsManager> {};

}  // namespace QuorvaneSDKSlim
