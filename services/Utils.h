#pragma once
// Static helpers of the service layer: muting the game's sound while a full-screen ad is open,
// store links with their analytics report, and the naming of analytics events.
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace QuorvaneSDKSlim {

class Utils {
 public:
  // Mutes every source that is audible now (playing and not muted) and remembers exactly those,
  // replacing the sources remembered before.
  static void MuteAllAudioSources();
  // Unmutes the remembered sources that still exist; sources that were silent before stay so.
  static void UnMuteAllAudioSources();

  // Opens the store page of the app and reports it; nothing happens without an identifier.
  // The identifier of the other mobile store is accepted and not used.
  static void OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);
  static void OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);
  // The store address of the app, or "" without an identifier.
  static std::string GetUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);
  // Names analytics events after the operation that logs them.
  static std::string GetFuncName(const std::string& i_FuncName = "") { return i_FuncName; }

 private:
  static void OpenStorePage(const std::string& i_GooglePlayId, const std::string& i_EventName);

  static inline std::vector<engine::Ref<engine::AudioSource>> m_AudioSources;
};

}  // namespace QuorvaneSDKSlim
