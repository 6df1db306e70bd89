#pragma once
// The scene the program runs, remembered by its asset path so that it can be loaded again.
// The app and the tools load their scene through here.
#include <string>

#include "engine/data/DataError.h"

namespace QuorvaneSDKSlim {

class ActiveScene {
 public:
  // Builds the scene file into the current runtime now and remembers it as the active scene.
  static bool Load(const std::string& path, engine::DataErrors& errors);
  // The active scene's path; empty before any scene was loaded.
  static const std::string& name();
  // Loads the active scene again at the end of this frame: objects kept across scene loads
  // stay, everything else is rebuilt from the file. Does nothing before any scene was loaded.
  static void Reload();
};

}  // namespace QuorvaneSDKSlim
