#pragma once
// Settings of the service layer kept in assets/config/game_settings.json: the ad mediation app
// keys (section AdsMediation). Kept as data, never in the code.
#include <string>

namespace QuorvaneSDKSlim {

struct GameSettings {
  static constexpr const char* kPath = "config/game_settings.json";

  std::string IronSourceAndroidID;
  std::string IronSourceAppleID;

  // The settings asset, or null (with the problem logged) when it is missing or broken.
  static const GameSettings* Load();
};

}  // namespace QuorvaneSDKSlim
