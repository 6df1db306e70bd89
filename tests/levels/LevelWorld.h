/*
 * Gives level tests a gtest fixture that assembles a level from JSON templates and steps it one
 * frame at a time, plus a log that turns game events into strings. A test builds templates, lists
 * them with Specify, then calls Start, which hands the configuration to the manager, attaches the
 * log and runs the first frame. After that, modules and nodes are looked up through the manager's
 * current level. SetUp replaces process-wide services such as preferences, random numbers, clock
 * and asset root, so the base SetUp and TearDown must both run around each test.
 */
#pragma once
// A headless world for the level tests: a runtime stepped by hand, an in-memory store, a fixed
// seed, a game manager over a level list built in code, and small module templates written as
// JSON. Records the game events the level raises.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Template.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameConfiguration.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"
#include "game/NodePosition.h"
#include "tests/support/ModuleJson.h"

namespace testlevels {

using namespace testsupport;

using json = nlohmann::json;
using Strings = std::vector<std::string>;


// Every game event the level can cause, as "Name(args)" in the order raised.
class LevelEventLog {
 public:
  // The callbacks capture this log by address, so it must neither move nor die while the manager
  // can still raise events.
  void Attach(GameManager& gm) {
    Level(gm.OnLevelLoaded, "OnLevelLoaded");
    Level(gm.OnLevelStarted, "OnLevelStarted");
    Level(gm.OnContinueLevel, "OnContinueLevel");
    gm.OnPointerDown.AddCallback(this, [this](TapCode t) { entries.push_back(fmt::format("OnPointerDown({})", int(t))); });
    gm.OnPointerUp.AddCallback(this, [this](TapCode t) { entries.push_back(fmt::format("OnPointerUp({})", int(t))); });
    Module(gm.OnAttackAreaReached, "OnAttackAreaReached");
    Module(gm.OnHideAreaReached, "OnHideAreaReached");
    Module(gm.OnModuleComplete, "OnModuleComplete");
    gm.OnDualNodeReached.AddCallback(this, [this](ModuleModifier* m, NodePosition* l, NodePosition* r) {
      entries.push_back(fmt::format("OnDualNodeReached({},{},{})", Name(m), Name(l), Name(r)));
    });
  }
  // Moves the entries out and leaves the list empty, so two calls in a row split the events into
  // those before and those after the first call.
  Strings Take() { return std::exchange(entries, {}); }
  Strings entries;

 private:
  // A missing component is logged as "null", so an event raised with an absent node still leaves
  // an entry to compare.
  static std::string Name(const engine::Component* c) { return c ? c->gameObject()->name() : "null"; }
  // The lambda keeps the bare pointer, not a copy of the text, so name has to outlive the
  // subscription; the string literals passed by Attach do.
  void Level(engine::Event<int>& e, const char* name) {
    e.AddCallback(this, [this, name](int level) { entries.push_back(fmt::format("{}({})", name, level)); });
  }
  void Module(engine::Event<ModuleModifier*>& e, const char* name) {
    e.AddCallback(this, [this, name](ModuleModifier* m) { entries.push_back(fmt::format("{}({})", name, Name(m))); });
  }
};

class LevelWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kPlayerLayer = 8;

  void SetUp() override {
    engine::Prefs::Use(std::make_unique<engine::MemoryKeyValueStore>());
    // With a fixed seed, rolls made while a level is built repeat from run to run, which keeps
    // range checks on random results stable.
    engine::Random::InitState(20260314);
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 3, 14, 10, 0, 0));
    engine::Application::Reset();
    engine::Layers::Define(kPlayerLayer, "Player");
    config.GameCalibration.CheckPointSize = 1.2f;
    // Yields themes "Theme1" to "Theme4", whose materials carry the theme name as a prefix, as in
    // "Theme1Ground", so a test can tell from a material's name which theme was applied.
    for (int i = 0; i < 4; ++i) {
      ColorThemeData theme;
      theme.Description = fmt::format("Theme{}", i + 1);
      theme.Ground = MakeMaterial(theme.Description + "Ground");
      theme.HidingWalls = MakeMaterial(theme.Description + "Walls");
      theme.SideWalls = MakeMaterial(theme.Description + "SideWalls");
      theme.Crates = MakeMaterial(theme.Description + "Crates");
      theme.TopRoof = MakeMaterial(theme.Description + "Roof");
      config.GameCalibration.ColorThemes.push_back(theme);
    }
    levelBase = AddTemplate("templates/levels/test_level.json", LevelBaseJson());
    // Process id and test name together keep tests running in parallel from sharing a folder.
    assetsRoot = std::filesystem::temp_directory_path() /
                 fmt::format("tiptoe-levels-{}-{}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(assetsRoot);
    std::filesystem::create_directories(assetsRoot);
    engine::AssetDatabase::SetDefaultRoot(assetsRoot);
    // The service bootstrap reads the build-wide settings when a level fails.
    std::filesystem::create_directories(assetsRoot / "config");
    // copy_file throws if the source is missing or the target already exists; the folder was
    // emptied above, so only a missing source can stop it here.
    std::filesystem::copy_file(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets/config/general_settings.json",
                               assetsRoot / "config/general_settings.json");
  }
  void TearDown() override {
    // Objects go first, while the configuration, templates, materials and log they may point to
    // are still alive as members of the fixture.
    runtime.DestroyAllImmediate();
    engine::AssetDatabase::SetDefaultRoot(assetsRoot / "none");
    std::filesystem::remove_all(assetsRoot);
    engine::Prefs::Use(nullptr);
    engine::Clock::UseSystemClock();
    engine::Application::Reset();
  }

  // A level object with ground, side wall and roof renderers and a finish line.
  static json LevelBaseJson(const json& levelModifierFields = json::object()) {
    json modifier = {{"type", "LevelModifier"},
                     {"m_FinishedLine", {{"ref", "FinishLine"}}},
                     {"m_Grounds", Refs({"Ground"})},
                     {"m_SideWalls", Refs({"SideWall"})},
                     {"m_TopRoof", Refs({"Roof"})}};
    // Fields given by the caller replace the default of the same key as a whole and new keys are
    // added, so passing m_Grounds drops the reference to "Ground" instead of extending it.
    modifier.update(levelModifierFields);
    auto renderer = [](const char* name) {
      // nlohmann reads a braced list of string-keyed pairs as an object, so json::array is spelled
      // out to make components a list holding one object.
      return json{{"name", name}, {"components", json::array({{{"type", "MeshRenderer"}}})}};
    };
    return {{"name", "Level"},
            {"components", json::array({modifier})},
            {"children", json::array({renderer("Ground"), renderer("SideWall"), renderer("Roof"), {{"name", "FinishLine"}}})}};
  }

  engine::Material* MakeMaterial(const std::string& name) {
    // Each material has its own heap allocation, so pointers already stored in themes stay valid
    // when the vector grows.
    materials.push_back(std::make_unique<engine::Material>(name));
    return materials.back().get();
  }
  engine::Template* AddTemplate(const std::string& path, const json& root) {
    // Appending to a deque leaves references to its elements valid, so template pointers handed
    // out earlier survive later additions.
    templates.push_back(engine::Template{path, root});
    return &templates.back();
  }
  // A file under the test's own assets folder, for fields that name assets by path.
  void WriteAsset(const std::string& path, const json& document) {
    // The stream would fail without an exception if the folder were missing, so the parent folders
    // are created first. The temporary stream closes at the end of its statement, leaving the file
    // complete on return.
    std::filesystem::create_directories((assetsRoot / path).parent_path());
    std::ofstream(assetsRoot / path) << document.dump(2);
  }
  // Needs a string "name" in root, which becomes the path: "M" gives templates/modules/M.json. The
  // template is kept in memory and no file is written.
  engine::Template* AddModule(const json& root) { return AddTemplate("templates/modules/" + root["name"].get<std::string>() + ".json", root); }

  // One designed level per entry, each with its module templates, all on the test level base.
  void Specify(const std::vector<std::vector<engine::Template*>>& levels, LevelTheme theme = LevelTheme::THEME01) {
    // Replaces the earlier list, so a second call does not add to the first. Level numbers start
    // at 1: levels[0] becomes level 1.
    config.LevelMaker.Specification.clear();
    for (size_t i = 0; i < levels.size(); ++i) {
      Specifications s;
      s.Level = static_cast<int>(i) + 1;
      s.LevelBasePrefab = levelBase;
      s.LevelTheme = theme;
      s.ModulePrefabs = levels[i];
      config.LevelMaker.Specification.push_back(s);
    }
  }

  // The game manager; its first frame loads the level.
  GameManager* Start() {
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    gm = holder->AddComponent<GameManager>();
    gm->GameConfiguration = &config;
    // Attached before the first frame so that events raised during loading are recorded too; tests
    // that don't want them call Take right after Start.
    log.Attach(*gm);
    Frame();
    return gm;
  }

  void Frame() { runtime.Step(kFrame); }
  // Valid only after Start, since gm is null until then.
  LevelModifier* Level() const { return gm->LevelModifier(); }
  ModuleModifier* ModuleAt(int index) const { return Level()->m_ModuleModifier[static_cast<size_t>(index)].Get(); }
  // A node by its path below the level object ("Module/A").
  NodePosition* NodeAt(const std::string& path) const {
    // An unknown path gives null, so a misspelt node name shows up as a null pointer in the test
    // that uses it.
    engine::Transform* t = Level()->transform()->Find(path);
    return t ? t->GetComponent<NodePosition>() : nullptr;
  }
  std::vector<float> ModuleZ() const {
    std::vector<float> z;
    for (const auto& m : Level()->m_ModuleModifier) z.push_back(m->transform()->localPosition().z);
    return z;
  }

  // Declared first and therefore destroyed last, after the members below it.
  engine::Runtime runtime;
  std::filesystem::path assetsRoot;
  // The manager holds a pointer to this object, so a test that needs other calibration values sets
  // them before Start.
  GameConfiguration config;
  std::deque<engine::Template> templates;
  std::vector<std::unique_ptr<engine::Material>> materials;
  engine::Template* levelBase = nullptr;
  GameManager* gm = nullptr;
  LevelEventLog log;
};

}  // namespace testlevels
