#pragma once
// A headless world for the game's tests: a runtime stepped by hand, an in-memory store, a fixed
// seed and a clock standing at a chosen moment. Builds a game manager over a level list of any
// length whose levels are minimal level roots, and records every game event it raises.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/data/Template.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameConfiguration.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"

namespace testgame {

// Every event of the game manager as "Name(args)", in the order raised.
class EventLog {
 public:
  void Attach(GameManager& gm) {
    Level(gm.OnLevelCompleted, "OnLevelCompleted");
    Level(gm.OnLevelFailed, "OnLevelFailed");
    Level(gm.OnLevelStarted, "OnLevelStarted");
    Level(gm.OnLevelLoaded, "OnLevelLoaded");
    Level(gm.OnLevelFailedNoContinue, "OnLevelFailedNoContinue");
    Level(gm.OnContinueLevel, "OnContinueLevel");
    Plain(gm.OnBGMusicPressed, "OnBGMusicPressed");
    Plain(gm.OnSFXPressed, "OnSFXPressed");
    Plain(gm.OnVibrationPressed, "OnVibrationPressed");
    Tap(gm.OnPointerDown, "OnPointerDown");
    Tap(gm.OnPointerUp, "OnPointerUp");
    Module(gm.OnAttackAreaReached, "OnAttackAreaReached");
    Module(gm.OnAttackGuard, "OnAttackGuard");
    Module(gm.OnHideAreaReached, "OnHideAreaReached");
    Module(gm.OnCheckPointReached, "OnCheckPointReached");
    Module(gm.OnAttackedPointReached, "OnAttackedPointReached");
    Module(gm.OnGuardDestroyed, "OnGuardDestroyed");
    Module(gm.OnModuleComplete, "OnModuleComplete");
    Module(gm.OnModuleTransition, "OnModuleTransition");
    Module(gm.OnNextModuleReached, "OnNextModuleReached");
    Level(gm.OnHidePointReached, "OnHidePointReached");
    gm.OnDiamondAcquired.AddCallback(this, [this](engine::Vector3 p) {
      entries.push_back(fmt::format("OnDiamondAcquired({},{},{})", p.x, p.y, p.z));
    });
    gm.OnDualNodeReached.AddCallback(this, [this](ModuleModifier* m, NodePosition* l, NodePosition* r) {
      entries.push_back(fmt::format("OnDualNodeReached({},{},{})", Name(m), Name(l), Name(r)));
    });
    gm.LevelCreated.AddCallback(this, [this](int counter, int specification) {
      entries.push_back(fmt::format("LevelCreated({},{})", counter, specification));
    });
  }
  // Entries since the last call.
  std::vector<std::string> Take() { return std::exchange(entries, {}); }

  std::vector<std::string> entries;

 private:
  static std::string Name(const engine::Behaviour* b) { return b ? b->gameObject()->name() : "null"; }
  void Level(engine::Event<int>& e, const char* name) {
    e.AddCallback(this, [this, name](int level) { entries.push_back(fmt::format("{}({})", name, level)); });
  }
  void Plain(engine::Event<>& e, const char* name) {
    e.AddCallback(this, [this, name] { entries.push_back(fmt::format("{}()", name)); });
  }
  void Tap(engine::Event<TapCode>& e, const char* name) {
    e.AddCallback(this, [this, name](TapCode t) { entries.push_back(fmt::format("{}({})", name, static_cast<int>(t))); });
  }
  void Module(engine::Event<ModuleModifier*>& e, const char* name) {
    e.AddCallback(this, [this, name](ModuleModifier* m) { entries.push_back(fmt::format("{}({})", name, Name(m))); });
  }
};

class GameWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::Prefs::Use(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Random::InitState(20260314);
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 3, 14, 10, 0, 0));
    engine::Application::Reset();
    levelTemplate.path = "templates/levels/test_level.json";
    levelTemplate.root = {{"name", "Level"}, {"components", nlohmann::json::array({{{"type", "LevelModifier"}}})}};
    config.GameCalibration.ColorThemes.resize(4);  // a level root themes itself
    engine::DataErrors problems;
    ASSERT_TRUE(engine::PhysicsSettings::ApplyProjectSettings(problems)) << problems[0].ToString();
  }
  void TearDown() override {
    runtime.DestroyAllImmediate();
    engine::Prefs::Use(nullptr);
    engine::Clock::UseSystemClock();
    engine::Application::Reset();
  }

  // A level list of `count` designed levels; each uses the minimal level template.
  void MakeLevelList(int count) {
    config.LevelMaker.Specification.clear();
    for (int i = 0; i < count; ++i) {
      Specifications s;
      s.Level = i + 1;
      s.LevelBasePrefab = &levelTemplate;
      config.LevelMaker.Specification.push_back(s);
    }
  }

  // A game manager over a list of `levels` designed levels, with the event log attached; the
  // first frame then chooses and loads the level.
  GameManager* StartGame(int levels = 10) {
    MakeLevelList(levels);
    return StartWithConfiguration();
  }
  GameManager* StartWithConfiguration() {
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    GameManager* gm = holder->AddComponent<GameManager>();
    gm->GameConfiguration = &config;
    log.Attach(*gm);
    Frame();
    return gm;
  }

  void Frame() { runtime.Step(kFrame); }
  void Seconds(float seconds) { runtime.Advance(seconds, kFrame); }

  // Counter and specification of the level object created last.
  static int Counter(const GameManager& gm) { return gm.GetLevelRank() - 1; }

  int LevelObjects() {
    int n = 0;
    for (const auto& root : runtime.scene().roots())
      if (root->GetComponent<LevelModifier>() && !root->IsDestroyQueued()) ++n;
    return n;
  }

  engine::Runtime runtime;
  engine::Template levelTemplate;
  GameConfiguration config;
  EventLog log;
};

}  // namespace testgame
