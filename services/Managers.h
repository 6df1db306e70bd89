#pragma once
#include "services/ManagersBase.h"

namespace QuorvaneSDKSlim {

class Managers : public ManagersBase {};

}  // namespace QuorvaneSDKSlim
