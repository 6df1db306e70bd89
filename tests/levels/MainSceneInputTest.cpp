// The touch surfaces of the main scene: once the splash overlay is gone, a press anywhere on the
// play area starts the level and reaches the game as a pointer down, after OnLevelStarted.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"

namespace {

// Runs against the real asset folder and the shipped main scene instead of templates built in
// code, with preferences held in memory so that saved progress on the machine plays no part.
class MainSceneInput : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AssetDatabase::SetDefaultRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets");
    engine::Prefs::Use(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 3, 14, 10, 0, 0));
    engine::Application::Reset();
    engine::DataErrors problems;
    // Applied before the scene is loaded, so its objects are created under the project's physics
    // settings.
    if (const auto* physics = engine::AssetDatabase::Default().Load<engine::PhysicsSettings>("config/physics_settings.json", problems))
      physics->Apply("config/physics_settings.json", problems);
    // A fatal failure here makes gtest skip the test body but still run TearDown. The first
    // problem is read only when there is one, because a load may fail with an empty list.
    ASSERT_TRUE(engine::LoadSceneFile("scenes/main.json", problems)) << (problems.empty() ? "" : problems[0].ToString());
  }
  void TearDown() override {
    runtime.DestroyAllImmediate();
    engine::Prefs::Use(nullptr);
    engine::Clock::UseSystemClock();
    engine::Application::Reset();
  }
  engine::Runtime runtime;
};

TEST_F(MainSceneInput, TheFirstPressOnThePlayAreaStartsTheLevelThenArrivesAsAPointerDown) {
  runtime.Advance(5.0f);  // the splash overlay is gone by then
  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm && gm->LevelModifier());
  std::vector<std::string> events;
  gm->OnLevelStarted.AddCallback(this, [&](int level) { events.push_back("OnLevelStarted"); });
  gm->OnPointerDown.AddCallback(this, [&](TapCode code) { events.push_back("OnPointerDown " + std::to_string(int(code))); });
  gm->OnPointerUp.AddCallback(this, [&](TapCode code) { events.push_back("OnPointerUp " + std::to_string(int(code))); });
  engine::InputSystem& input = engine::InputSystem::Current();
  // Two points far apart stand for the whole play area. The second press also shows that the level
  // start is not raised again.
  for (const engine::Vector2 point : {engine::Vector2(540, 960), engine::Vector2(30, 1890)}) {
    input.PointerDown(0, point);
    // Stepping between press and release puts them in separate frames, so each is handled on its
    // own.
    runtime.Step(1.0f / 60.0f);
    input.PointerUp(0, point);
    runtime.Step(1.0f / 60.0f);
  }
  // One start comes before the first pointer down, then four pointer events follow, two for each
  // point.
  EXPECT_EQ(events, (std::vector<std::string>{"OnLevelStarted", "OnPointerDown 0", "OnPointerUp 0", "OnPointerDown 0", "OnPointerUp 0"}));
}

}  // namespace
