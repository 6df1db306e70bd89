/*
 * Sets up one run of the game, feeds it scripted input frame by frame and tears it down. Start
 * works in a fixed order, from folders, platform and services through the seed, runtime and store
 * to the scene, which is built on top of them. Each Step then applies due actions before the
 * runtime runs its frame. The store and the outside services are installed through static calls,
 * so the destructor has to uninstall them as well as drop its own members.
 */
#include "tools/sim/GameSession.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshBuildCache.h"
#include "engine/platform/Clock.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "services/ActiveScene.h"
#include "services/OutsideServices.h"
#include "services/local/LocalAdMediation.h"
#include "services/local/LocalAdScreen.h"
#include "services/local/LocalServices.h"
#include "tools/sim/PlatformSetup.h"
#include "engine/physics/PhysicsSettings.h"
#include "tools/sim/ScreenLocator.h"

namespace sim {

namespace fs = std::filesystem;

GameSession::GameSession(SessionSettings settings) : settings_(std::move(settings)) {}

GameSession::~GameSession() {
  // Preferences are saved and objects destroyed while the store and services are still installed.
  // Without a runtime, Start never got that far and there is nothing to save.
  if (runtime_) {
    engine::Prefs::Save();
    runtime_->DestroyAllImmediate();
    runtime_.reset();
  }
  QuorvaneSDKSlim::OutsideServices::Install({});
  // The store lets go of its file before a temporary folder is removed.
  engine::Prefs::Use(nullptr);
  // Only a folder made by Start is removed; one named in the settings keeps its contents.
  if (ownsDataDir_) {
    std::error_code ignored;
    fs::remove_all(dataDir_, ignored);
  }
}

bool GameSession::Start(std::string& error) {
  std::error_code ec;
  if (settings_.dataDir.empty()) {
    // mkdtemp replaces the X's in place, so the pattern must be writable and holds the real path
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "tiptoe-run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      error = "cannot make a temporary data folder";
      return false;
    }
    dataDir_ = pattern;
    ownsDataDir_ = true;
  } else {
    dataDir_ = settings_.dataDir;
    fs::create_directories(dataDir_, ec);
    if (ec) {
      error = "cannot make the data folder " + dataDir_ + ": " + ec.message();
      return false;
    }
  }
  if (!settings_.assetsDir.empty()) {
    std::error_code assetsError;  // a name too long for the file system is a plain "no such folder"
    if (!fs::is_directory(settings_.assetsDir, assetsError)) {
      error = "no assets folder at " + settings_.assetsDir;
      return false;
    }
    engine::AssetDatabase::SetDefaultRoot(settings_.assetsDir);
  }

  if (!ConfigurePlatform(settings_, dataDir_, error)) return false;
  if (!QuorvaneSDKSlim::local::InstallLocalServicesFrom(settings_.servicesFile, error)) return false;
  // Seeded before the scene is built, so that random draws made while building it also repeat for
  // the same seed.
  engine::Random::InitState(settings_.seed);
  runtime_ = std::make_unique<engine::Runtime>();
  std::unique_ptr<engine::KeyValueStore> store = engine::SqliteKeyValueStore::OpenInFolder(dataDir_);
  engine::Prefs::Use(wrapStore ? wrapStore(std::move(store)) : std::move(store));
  if (beforeScene) beforeScene();

  UseNavMeshBake();

  engine::DataErrors problems;
  if (!engine::PhysicsSettings::ApplyProjectSettings(problems)) {
    error = "the project settings could not be applied:";
    for (const auto& p : problems) error += "\n  " + p.ToString();
    return false;
  }
  if (auto* ads = QuorvaneSDKSlim::local::LocalAdMediation::Current()) {
    if (settings_.playerActsOnAds) ads->SetActsByItself(false);
    QuorvaneSDKSlim::local::LocalAdScreen::Create();
  }
  // Loaded as the active scene, so that the game can reload it.
  if (!QuorvaneSDKSlim::ActiveScene::Load(settings_.scene, problems)) {
    error = "the scene could not be loaded:";
    for (const auto& p : problems) error += "\n  " + p.ToString();
    return false;
  }
  engine::RenderWorld::Current().SetDrawn(settings_.drawn);
  return true;
}

// The levels' meshes baked with the program; without them each level's first load builds its mesh.
void GameSession::UseNavMeshBake() {
  engine::NavMeshBuildCache& cache = engine::NavMeshBuildCache::Shared();
  if (settings_.navMeshBake.empty()) {
    cache.UseBaked({});
    return;
  }
  // Said once a program, not at each of the solver's launches.
  static std::string warnedFor;
  std::string why;
  // The file is tried at each Start; only the warning is held back, and only while the path equals
  // the last one warned about.
  if (!cache.UseBakedFile(settings_.navMeshBake, why) && warnedFor != settings_.navMeshBake) {
    engine::Log::Warning("navigation meshes are built at each level's first load: {}", why);
    warnedFor = settings_.navMeshBake;
  }
}

void GameSession::Step(float realSeconds) {
  ApplyDueActions();
  if (engine::Clock::IsFixed()) engine::Clock::Advance(realSeconds);
  runtime_->Step(realSeconds);
}

void GameSession::ReplacePendingInput(std::vector<InputAction> actions) {
  // Cutting at next_ keeps the applied actions, so the index stays right: with 5 actions and next_
  // at 2, the last three go and the first new one lands at index 2. A span taken earlier from
  // pendingInput must not be used after this.
  script_.actions.resize(next_);
  script_.actions.insert(script_.actions.end(), std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end()));
}

void GameSession::ApplyDueActions() {
  auto& input = engine::InputSystem::Current();
  // The pending release goes in before new actions, so a press due in this frame finds the pointer
  // already up.
  if (clickRelease_) {
    input.PointerUp(kScriptPointer, clickPoint_);
    clickRelease_ = false;
  }
  // The loop below stops at the first action not yet due, so the script must be sorted by time. An
  // action at 1.00 waits while the time reads 0.98 and is applied once it reads 1.01.
  const double now = engine::Time::time();
  while (next_ < script_.actions.size() && script_.actions[next_].time <= now) Apply(script_.actions[next_++]);
}

void GameSession::Apply(const InputAction& action) {
  auto& input = engine::InputSystem::Current();
  const engine::Vector2 screen(float(input.screenWidth()), float(input.screenHeight()));
  auto problem = [&](const std::string& what) {
    if (onActionProblem) onActionProblem("input line " + std::to_string(action.line) + ": " + what);
  };
  switch (action.kind) {
    case InputAction::Kind::Down: {
      // The middle is the default. On a 1080 by 1920 screen, Left gives x 270 and Right x 810,
      // both at y 960; an explicit y of 0 becomes 1919.
      engine::Vector2 p = screen * 0.5f;
      if (action.point == InputAction::Point::Left) p.x = screen.x * 0.25f;
      if (action.point == InputAction::Point::Right) p.x = screen.x * 0.75f;
      // Script points count from the top left, as on a phone's screen; the engine counts from the bottom.
      if (action.point == InputAction::Point::Explicit) p = engine::Vector2(action.x, screen.y - 1 - action.y);
      input.PointerDown(kScriptPointer, p);
      break;
    }
    case InputAction::Kind::Up:
      input.PointerUp(kScriptPointer, input.primary().position);
      break;
    case InputAction::Kind::Click: {
      engine::Vector2 p;
      std::string why;
      // The target is looked up when the click is applied, not when the script is set, so it has
      // to be there by then. A miss is reported and the run goes on.
      if (!ScreenPointOf(action.target, p, why)) {
        problem("cannot click \"" + action.target + "\": " + why);
        break;
      }
      input.PointerDown(kScriptPointer, p);
      clickPoint_ = p;
      clickRelease_ = true;
      break;
    }
    case InputAction::Kind::Call:
      if (!onCall || !onCall(action)) problem("unknown operation \"" + action.target + "\"");
      break;
    case InputAction::Kind::Ui:
      if (onUi) onUi();
      break;
  }
}

}  // namespace sim
