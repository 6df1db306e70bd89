#pragma once
// Plays haptic feedback of a given kind through the platform's haptics facility. Only on iOS
// devices, and only while the bootstrap's IsHapticEnabled is set: elsewhere every call does
// nothing (there is no fallback to plain vibration).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "services/HapticTypes.h"

namespace QuorvaneSDKSlim {

class HapticManager : public engine::Behaviour {
 public:
  // Every haptic handed to the facility.
  static inline engine::Event<HapticTypes> OnHapticPlayed;

  void Start() override;
  void OnDestroy() override;
  void Haptic(HapticTypes i_Haptic);

 private:
  static bool HapticsAvailable();
  bool m_Initialised = false;
};

}  // namespace QuorvaneSDKSlim
