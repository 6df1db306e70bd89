#pragma once
// The desktop's haptics facility: the kinds of feedback played as rumbles of the first haptic
// device that can rumble (a game pad, say). With no such device, or no haptics subsystem, every
// call does nothing, quietly.
#include <optional>

#include "services/HapticsFacility.h"

struct _SDL_Haptic;

namespace app {

class SdlHaptics : public QuorvaneSDKSlim::HapticsFacility {
 public:
  ~SdlHaptics() override;
  void Initialise() override;
  void Release() override;
  void Play(HapticTypes i_Haptic) override;

  struct Rumble {
    float strength;  // 0..1
    unsigned milliseconds;
  };
  // How a kind feels as a rumble; none for HapticTypes::None.
  static std::optional<Rumble> RumbleFor(HapticTypes i_Haptic);
  bool HasDevice() const { return device_ != nullptr; }

 private:
  _SDL_Haptic* device_ = nullptr;
  bool subsystem_ = false;
};

}  // namespace app
