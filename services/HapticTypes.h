#pragma once
// Kinds of haptic feedback. Kept with the service layer, which plays them, and used by the game's
// calibration to choose the haptic of a failed level.
#include <cstdint>

enum class HapticTypes : int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};
