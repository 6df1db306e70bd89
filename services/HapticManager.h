#pragma once
// Plays haptic feedback of a given kind on devices that have it (see ManagersBase.h for what
// is built so far).
#include "engine/core/Behaviour.h"
#include "services/HapticTypes.h"

namespace QuorvaneSDKSlim {

class HapticManager : public engine::Behaviour {
 public:
  void Haptic(HapticTypes i_Haptic) {}
};

}  // namespace QuorvaneSDKSlim
