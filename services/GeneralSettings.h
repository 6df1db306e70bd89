#pragma once
// Build-wide settings of the program, kept in assets/config/general_settings.json: the debug
// flag switches the engine log on or off as a whole; the rate-us offer follows the levels listed
// and opens the store page of the identifiers given.
#include <string>
#include <vector>

namespace QuorvaneSDKSlim {

struct GeneralSettings {
  static constexpr const char* kPath = "config/general_settings.json";

  bool IsDebugEnabled = false;
  std::vector<int> RateUsLevels;  // level numbers after which the rate-us offer is made
  std::string GooglePlayId;       // store identifiers of the game's page
  std::string AppStoreId;

  // The settings asset, or null (with the problem logged) when it is missing or broken.
  static const GeneralSettings* Load();
};

}  // namespace QuorvaneSDKSlim
