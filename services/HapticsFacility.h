#pragma once
// The platform's haptics facility, as the haptic manager uses it: initialise once, play a haptic of
// a kind, release. The program installs its own (the desktop program drives a rumble device); until
// then, and wherever there is none, a quiet facility does nothing.
#include <memory>

#include "services/HapticTypes.h"

namespace QuorvaneSDKSlim {

class HapticsFacility {
 public:
  virtual ~HapticsFacility() = default;
  virtual void Initialise() = 0;
  virtual void Release() = 0;
  virtual void Play(HapticTypes i_Haptic) = 0;

  static HapticsFacility& Current();
  // Null puts the quiet facility back.
  static void Install(std::unique_ptr<HapticsFacility> i_Facility);
};

}  // namespace QuorvaneSDKSlim
