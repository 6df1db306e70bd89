#pragma once
// The settings store as the game sees it: static calls on whichever store is in use.
//
// - Until the app or a tool chooses a store with Use(), settings live in memory.
// - Writes are seen by reads at once. When a Runtime is running, the first write hooks the
//   store into its frame: everything written during a frame is committed together at the end
//   of the frame (PrefsFrameCommit), and again when the runtime shuts down. Save() commits now.
// - Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Commits pending writes now; false when the store could not save them (they are kept).
  static bool Save();

  // Makes `store` the store in use; the previous one commits and closes. Null chooses a fresh
  // in-memory store.
  static void Use(std::unique_ptr<KeyValueStore> store);
  static KeyValueStore& Store();

 private:
  friend class PrefsFrameCommit;
  static void HookIntoFrame();
  static void Unhook();
};

}  // namespace engine
