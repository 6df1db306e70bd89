#include <gtest/gtest.h>

#include <SDL.h>

#include "app/SdlHaptics.h"

namespace {

// This machine, like CI, has no device that rumbles: the facility starts, plays and stops quietly.
TEST(SdlHaptics, WithoutARumbleDeviceEveryCallDoesNothingQuietly) {
  ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
  {
    app::SdlHaptics haptics;
    haptics.Initialise();
    haptics.Initialise();  // a second start keeps the first
    EXPECT_FALSE(haptics.HasDevice());
    for (int kind = 0; kind <= int(HapticTypes::None); ++kind) haptics.Play(HapticTypes(kind));
    haptics.Release();
    haptics.Release();
    haptics.Play(HapticTypes::Failure);  // after release too
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);  // its subsystem is let go again
  SDL_Quit();
}

TEST(SdlHaptics, EveryKindButNoneIsARumbleAndImpactsGrowWithTheirWeight) {
  for (int kind = 0; kind < int(HapticTypes::None); ++kind) {
    const auto rumble = app::SdlHaptics::RumbleFor(HapticTypes(kind));
    ASSERT_TRUE(rumble) << kind;
    EXPECT_GT(rumble->strength, 0.0f);
    EXPECT_LE(rumble->strength, 1.0f);
    EXPECT_GT(rumble->milliseconds, 0u);
  }
  EXPECT_FALSE(app::SdlHaptics::RumbleFor(HapticTypes::None));
  EXPECT_LT(app::SdlHaptics::RumbleFor(HapticTypes::LightImpact)->strength,
            app::SdlHaptics::RumbleFor(HapticTypes::MediumImpact)->strength);
  EXPECT_LT(app::SdlHaptics::RumbleFor(HapticTypes::MediumImpact)->strength,
            app::SdlHaptics::RumbleFor(HapticTypes::HeavyImpact)->strength);
}

}  // namespace
