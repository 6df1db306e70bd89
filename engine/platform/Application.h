#pragma once
// What the game knows about the program it runs in. The app and the tools set it up at start
// (data folder, platform, --dev, URL opener); tests set it and call Reset() afterwards.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Platform.h"

namespace engine {

class Application {
 public:
  using UrlOpener = std::function<void(const std::string& url)>;

  // The package name, also the key some game data is stored under.
  static const std::string& identifier();
  static const std::string& version();
  static void SetVersion(std::string version);

  static Platform platform();
  static void SetPlatform(Platform platform);

  // The development environment: the --dev switch of the app and the tools.
  static bool IsEditor();
  static void SetEditor(bool editor);

  // The folder that keeps the store, the device id and downloads across launches; empty until
  // the app or a tool sets it. Setting it makes the folder when missing.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);

  // The id of this device, made once and kept in the data folder (see DeviceIdentifier). With
  // no data folder set it lives only for this run.
  static const std::string& DeviceUniqueIdentifier();

  // Hands `url` to the opener the app installed (the system browser or store). Without one,
  // as in headless runs, the call is only recorded in OpenedUrls().
  static void OpenURL(std::string_view url);
  static void SetUrlOpener(UrlOpener opener);
  static const std::vector<std::string>& OpenedUrls();

  // Everything back to its state at program start (desktop, not editor, no data folder, no opener).
  // Raised by the app with true when the program goes to the background (minimised, focus lost)
  // and false when it returns; headless runs never pause.
  static inline Event<bool> OnApplicationPause;

  static void Reset();
};

}  // namespace engine
