#pragma once
// What the program runs: the game session, or the built-in test scene.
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

// The built-in test scene (--demo) on a runtime of its own.
std::unique_ptr<GameHost> MakeDemoHost();

}  // namespace app
