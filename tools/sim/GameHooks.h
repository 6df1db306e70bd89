#pragma once
// What the simulator needs of the game itself: its events for the trace, its operations for
// "call" actions, the player's position for samples, and the data checks.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "tools/sim/InputScript.h"
#include "tools/sim/TraceWriter.h"

namespace sim {

// Subscribes to every game-layer and service-layer event and records each in the trace; keeps
// the outcomes --until waits for.
class GameTrace {
 public:
  explicit GameTrace(TraceWriter& writer) : writer_(writer) {}
  ~GameTrace();
  // Subscribes to the events of the game manager and the services of the loaded scene.
  void Attach();
  void Detach();
  bool levelLoaded = false, levelCompleted = false, levelFailed = false;
  TraceWriter& writer() { return writer_; }

 private:
  TraceWriter& writer_;
  bool attached_ = false;
};

// Calls the game manager's operation named by a "call" action; false when there is no such
// operation (or no game manager).
bool CallGameOperation(const InputAction& action);
// The player's world position and state for a "Sample" record; false when there is no player.
bool SamplePlayer(nlohmann::json& args);
// Checks the configuration, every level and every template under the current assets folder.
engine::DataErrors ValidateGameData();

}  // namespace sim
