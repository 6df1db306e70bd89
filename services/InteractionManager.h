#pragma once
// Holds the rate-us popup of the game.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/RateUsPopUp.h"

namespace QuorvaneSDKSlim {

class InteractionManager : public engine::Behaviour {
 public:
  engine::Ref<RateUsPopUp> RateUsPopup;  // scene data

  // Asked after a completed level is reported, when the remote switch allows the offer.
  virtual void TryShowRateUsOnGameOver(int i_Level) {
    if (RateUsPopup) RateUsPopup->TryShowRateUsOnGameOver(i_Level);
  }
};

}  // namespace QuorvaneSDKSlim
