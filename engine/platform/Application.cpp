/*
 * Holds the program-wide settings in one State object, which the static methods read and write
 * through S(). The data folder and the device id are tied together: setting the folder drops the
 * cached id, and the next request for it loads or makes one for the new folder. Nothing here
 * locks, so calls belong on one thread.
 */
#include "engine/platform/Application.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DeviceIdentifier.h"

namespace engine {

namespace {

struct State {
  std::string version = "1.0.0";
  Platform platform = Platform::Desktop;
  bool editor = false;
  std::string dataPath;
  std::string deviceId;  // loaded on first use, forgotten when the data folder changes
  Application::UrlOpener opener;
  std::vector<std::string> openedUrls;
};

// Built on the first call, so static initialisers in other source files can use Application
// whatever order they run in.
State& S() {
  static State state;
  return state;
}

}  // namespace

const std::string& Application::identifier() {
  static const std::string id = "com.tiptoe.stealth";
  return id;
}

const std::string& Application::version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }

Platform Application::platform() { return S().platform; }
void Application::SetPlatform(Platform platform) { S().platform = platform; }

bool Application::IsEditor() { return S().editor; }
void Application::SetEditor(bool editor) { S().editor = editor; }

const std::string& Application::persistentDataPath() { return S().dataPath; }

void Application::SetPersistentDataPath(std::string path) {
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("data folder {} could not be made: {}", path, ec.message());
  }
  // The path is kept even when the folder could not be made; that failure is just logged.
  S().dataPath = std::move(path);
  S().deviceId.clear();
}

const std::string& Application::DeviceUniqueIdentifier() {
  State& s = S();
  if (s.deviceId.empty()) {
    if (s.dataPath.empty()) {
      Log::Warning("device id asked for before a data folder was set; this run's id will not be kept");
      // Cached like a stored id, so repeated calls agree until the folder is set or Reset() runs.
      s.deviceId = DeviceIdentifier::Generate();
    } else {
      s.deviceId = DeviceIdentifier::LoadOrCreate(s.dataPath);
    }
  }
  return s.deviceId;
}

void Application::OpenURL(std::string_view url) {
  State& s = S();
  if (s.opener)
    s.opener(std::string(url));
  else
    s.openedUrls.emplace_back(url);
}

void Application::SetUrlOpener(UrlOpener opener) { S().opener = std::move(opener); }
const std::vector<std::string>& Application::OpenedUrls() { return S().openedUrls; }

void Application::Reset() { S() = State(); }

}  // namespace engine
