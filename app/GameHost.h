#pragma once
// What the program runs: the game session, or the built-in test scene.
#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Runtime.h"

namespace app {

class GameHost {
 public:
  virtual ~GameHost() = default;
  // Loads what is to run; false with `error` set when it cannot start.
  virtual bool Start(std::string& error) = 0;
  // One frame after `realSeconds` of the real clock.
  virtual void Step(float realSeconds) = 0;
  virtual engine::Runtime& runtime() = 0;
};

// `runtimeReady` runs once the runtime exists and before the scene is built (the app hands the
// engine its sound output there, before anything can play).
using RuntimeReady = std::function<void()>;

// The game: the main scene on the real clock, with the command line's data folder, seed,
// development switch and timed input.
std::unique_ptr<GameHost> MakeSessionHost(const AppOptions& options, const std::string& dataDir,
                                          RuntimeReady runtimeReady);
// The built-in test scene (--demo) on a runtime of its own.
std::unique_ptr<GameHost> MakeDemoHost(RuntimeReady runtimeReady);

}  // namespace app
