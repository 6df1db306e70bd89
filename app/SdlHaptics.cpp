/*
 * Opens the first haptic device that accepts SDL's simple rumble and plays feedback kinds on it as
 * a strength and a duration. Initialise takes the subsystem and then a device, Play uses the
 * device if there is one, and Release gives both back. The destructor goes through Release as
 * well.
 */
#include "app/SdlHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace app {

SdlHaptics::~SdlHaptics() { Release(); }

void SdlHaptics::Initialise() {
  // Initialises the subsystem once per Release, so the single quit there balances it. If no device
  // was found, a new search also needs a Release first.
  if (subsystem_) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  subsystem_ = true;
  for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      device_ = haptic;
      engine::Log::Info("haptics: rumbling on {}", SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device");
    } else {
      SDL_HapticClose(haptic);
    }
  }
}

void SdlHaptics::Release() {
  // The device closes while its subsystem is still up. Both fields are reset, so a second Release,
  // such as the destructor's, does nothing.
  if (device_) SDL_HapticClose(device_);
  device_ = nullptr;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  subsystem_ = false;
}

void SdlHaptics::Play(HapticTypes i_Haptic) {
  if (!device_) return;
  if (const auto rumble = RumbleFor(i_Haptic)) SDL_HapticRumblePlay(device_, rumble->strength, rumble->milliseconds);
}

// Notifications are longer, impacts shorter and sharper; a selection is the lightest tick.
std::optional<SdlHaptics::Rumble> SdlHaptics::RumbleFor(HapticTypes i_Haptic) {
  switch (i_Haptic) {
    case HapticTypes::Selection: return Rumble{0.2f, 20};
    case HapticTypes::Success: return Rumble{0.5f, 80};
    case HapticTypes::Warning: return Rumble{0.7f, 120};
    case HapticTypes::Failure: return Rumble{0.9f, 200};
    case HapticTypes::LightImpact: return Rumble{0.3f, 30};
    case HapticTypes::MediumImpact: return Rumble{0.6f, 40};
    case HapticTypes::HeavyImpact: return Rumble{1.0f, 50};
    case HapticTypes::None: break;
  }
  return std::nullopt;
}

}  // namespace app
