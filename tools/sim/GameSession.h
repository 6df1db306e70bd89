#pragma once
// One run of the game: the data folder and its store, the clock, the seed, the assets and the
// main scene, stepped by a virtual clock (the simulator) or a real one (the desktop program).
// Scripted input actions are applied when game time reaches them.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "tools/sim/InputScript.h"

namespace sim {

struct SessionSettings {
  std::string dataDir;     // empty: a fresh temporary folder
  std::string assetsDir;   // empty: the default assets folder
  std::string scene = "scenes/main.json";
  uint32_t seed = 1;
  std::string now;         // "yyyy-MM-dd HH:mm:ss"; empty: the machine's clock
  bool dev = false;
  engine::Platform platform = engine::Platform::Desktop;
  std::string servicesFile;  // the outside services' stand-ins; empty: their defaults
  bool playerActsOnAds = false;  // the player closes full-screen ads (the desktop program)
  bool drawn = true;  // false: nothing draws the world, so work only seen is left undone (RenderWorld::drawn)
  std::string navMeshBake = engine::NavMeshBakeFile::BuiltPath();  // baked meshes; "": build every mesh
};

class GameSession {
 public:
  explicit GameSession(SessionSettings settings);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Prepares the folders, store, clock and seed and loads the scene. False with `error` set when
  // the run cannot start (a broken scene lists every problem).
  bool Start(std::string& error);
  // Runs one frame after `realSeconds` of the driving clock, applying due input actions first.
  void Step(float realSeconds);

  void SetInput(InputScript script) { script_ = std::move(script); next_ = 0; }
  // The actions not applied yet, and their replacement (sorted by time): the solver goes on from
  // a run in progress with other input than it had planned.
  std::span<const InputAction> pendingInput() const { return std::span(script_.actions).subspan(next_); }
  void ReplacePendingInput(std::vector<InputAction> actions);
  // A "call" action names a game operation; the game side decides what it does. Returns false
  // when the operation is unknown.
  std::function<bool(const InputAction&)> onCall;
  // Wraps the opened store before the game sees it (the simulator traces writes this way).
  std::function<std::unique_ptr<engine::KeyValueStore>(std::unique_ptr<engine::KeyValueStore>)> wrapStore;
  // Runs after the store is ready and before the scene is built (subscriptions to singletons).
  std::function<void()> beforeScene;
  // A "ui" action: the run lists the UI objects on screen.
  std::function<void()> onUi;
  // Reports problems with actions (an unknown click target, an unknown call) as they happen.
  std::function<void(const std::string&)> onActionProblem;

  engine::Runtime& runtime() { return *runtime_; }
  const std::string& dataDir() const { return dataDir_; }
  bool inputFinished() const { return next_ >= script_.actions.size() && !clickRelease_; }

 private:
  void UseNavMeshBake();
  void ApplyDueActions();
  void Apply(const InputAction& action);

  SessionSettings settings_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<engine::Runtime> runtime_;
  InputScript script_;
  size_t next_ = 0;
  bool clickRelease_ = false;  // a click's release is fed on the frame after its press
  engine::Vector2 clickPoint_{0, 0};
  static constexpr int kScriptPointer = 0;
};

}  // namespace sim
