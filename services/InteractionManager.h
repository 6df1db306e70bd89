#pragma once
// Holds the rate-us popup of the game (see ManagersBase.h for what is built so far).
#include "engine/core/Behaviour.h"

namespace QuorvaneSDKSlim {

class InteractionManager : public engine::Behaviour {
 public:
  // Asked after a completed level is reported, when the remote switch allows the offer.
  virtual void TryShowRateUsOnGameOver(int i_Level) {}
};

}  // namespace QuorvaneSDKSlim
