#pragma once
// A headless world for the player module's tests: a runtime stepped by hand, an in-memory store,
// a fixed seed, the physics layers the game uses and a game manager over an empty level list,
// whose level loads and state changes the tests call for themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameConfiguration.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"

namespace testplayer {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kGuardLayer = 9;
inline constexpr int kObstacleLayer = 10;

class PlayerWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::Prefs::Use(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Random::InitState(20260314);
    engine::Application::Reset();
    engine::Layers::Define(kPlayerLayer, "Player");
    engine::Layers::Define(kGuardLayer, "Guard");
    engine::Layers::Define(kObstacleLayer, "Obstacle");
    config.GameCalibration.NormalFOV = &normalFov;
    config.GameCalibration.CaughtFOV = &caughtFov;
  }
  void TearDown() override {
    runtime.DestroyAllImmediate();
    engine::Prefs::Use(nullptr);
    engine::Application::Reset();
  }

  // The game manager, created before the objects that look it up at creation.
  GameManager& Game() {
    if (!gameManager) {
      engine::GameObject* holder = engine::GameObject::Create("GameManager");
      gameManager = holder->AddComponent<GameManager>();
      gameManager->GameConfiguration = &config;
    }
    return *gameManager;
  }
  // Raises OnLevelLoaded and enters PREGAME, as a level root does once assembled.
  void LoadLevel() { Game().SetLevelModifier(nullptr); }
  void StartLevel() { Game().GameStart(); }

  // A static wall on the obstacle layer.
  engine::GameObject* Wall(const engine::Vector3& center, const engine::Vector3& size) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(kObstacleLayer);
    wall->transform()->SetPosition(center);
    wall->AddComponent<engine::BoxCollider>()->SetSize(size);
    return wall;
  }
  // The player character's body: a kinematic sphere on the player layer.
  engine::GameObject* PlayerBody(const engine::Vector3& position, float radius = 0.5f) {
    engine::GameObject* body = engine::GameObject::Create("Player");
    body->SetLayer(kPlayerLayer);
    body->transform()->SetPosition(position);
    auto* rigidbody = body->AddComponent<engine::Rigidbody>();
    rigidbody->SetIsKinematic(true);
    rigidbody->SetUseGravity(false);
    body->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return body;
  }

  void Frame(float seconds = kFrame) { runtime.Step(seconds); }
  void Seconds(float seconds) { runtime.Advance(seconds, kFrame); }

  engine::Runtime runtime;
  GameConfiguration config;
  engine::Material normalFov{"Normal cone", engine::Color(1, 1, 1, 0.5f), engine::MaterialMode::Transparent};
  engine::Material caughtFov{"Caught cone", engine::Color(1, 0, 0, 0.5f), engine::MaterialMode::Transparent};
  GameManager* gameManager = nullptr;
};

}  // namespace testplayer
