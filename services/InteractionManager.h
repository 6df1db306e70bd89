#pragma once
// Holds the rate-us popup of the game (see ManagersBase.h for what is built so far).
#include "engine/core/Behaviour.h"

namespace QuorvaneSDKSlim {

class InteractionManager : public engine::Behaviour {};

}  // namespace QuorvaneSDKSlim
