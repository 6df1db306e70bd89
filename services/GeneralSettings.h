#pragma once
// Build-wide settings of the program, kept in assets/config/general_settings.json. Only the
// debug flag matters at run time: it switches the engine log on or off as a whole.
namespace QuorvaneSDKSlim {

struct GeneralSettings {
  static constexpr const char* kPath = "config/general_settings.json";

  bool IsDebugEnabled = false;

  // The settings asset, or null (with the problem logged) when it is missing or broken.
  static const GeneralSettings* Load();
};

}  // namespace QuorvaneSDKSlim
