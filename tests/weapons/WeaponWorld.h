#pragma once
// A headless world for the weapons: the game manager over the shipped calibration (its weapon,
// indicator and switch templates), a level root of a chosen size holding one module, guards
// standing where a test puts them, and weapon spawners that draw from a one-entry list. Records
// the game events the weapons raise, with the seconds since the weapon fired.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/ModuleModifier.h"
#include "tests/player/GuardFactory.h"
#include "weapons/DestroyerPlayer.h"
#include "weapons/WeaponSpawner.h"

namespace testweapons {

using engine::GameObject;
using engine::Vector3;

inline const char* const kJet = "templates/weapons/weapon01_jet.json";
inline const char* const kTurret = "templates/weapons/weapon02_turret.json";
inline const char* const kHole = "templates/weapons/weapon03_hole.json";
inline const char* const kDrop = "templates/weapons/weapon04_drop.json";
inline const char* const kSaucer = "templates/weapons/weapon05_ufo.json";

struct Happening {
  std::string what;  // "GuardDestroyed", "Missed" or "Failed"
  float at;          // seconds since the shot
};

class WeaponWorld : public testplayer::PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    engine::DataErrors errors;
    const auto* shipped = engine::AssetDatabase::Default().Load<GameConfiguration>("config/game_configuration.json", errors);
    ASSERT_TRUE(shipped && errors.empty()) << (errors.empty() ? "" : errors.front().message);
    config.GameCalibration = shipped->GameCalibration;
    config.GameCalibration.NormalFOV = &normalFov;
    config.GameCalibration.CaughtFOV = &caughtFov;
    config.GameCalibration.IsWeaponTrueKill = false;
    config.GameCalibration.IsIndicatorEnabled = true;
    Game().OnGuardDestroyed.AddCallback(this, [this](ModuleModifier*) { Note("GuardDestroyed"); });
    Game().OnLevelFailed.AddCallback(this, [this](int) {
      Note(Game().GameOverReason() == GameOverType::MISSED ? "Missed" : "Failed");
    });
    level = GameObject::Create("Level");
    level->AddComponent<LevelModifier>()->SetEnabled(false);  // a root to be found, never assembled
    module = GameObject::Create("Module", level->transform())->AddComponent<ModuleModifier>();
  }

  engine::Template* Load(const char* path) {
    engine::DataErrors errors;
    auto* t = engine::AssetDatabase::Default().Load<engine::Template>(path, errors);
    EXPECT_TRUE(t && errors.empty()) << path << ": " << (errors.empty() ? "" : errors.front().message);
    return t;
  }

  void SetLarge(bool large) { level->GetComponent<LevelModifier>()->m_LevelSize = large ? LevelSize::LARGE : LevelSize::SMALL; }

  // A guard standing still at `position`, with a body renderer the weapons can tint; paired with
  // the module's next spawner.
  Guard* AddGuard(const Vector3& position) {
    testplayer::Sweeper s = testplayer::MakeSweeper(position, 0, 0, 0, 0);
    s.object->transform()->SetParent(module->transform(), true);
    GameObject* body = GameObject::Create("Body", s.object->transform());
    body->transform()->SetLocalPosition(Vector3(0, 0.9f, 0));
    s.patrol->m_MeshRenderer = body->AddComponent<engine::MeshRenderer>();
    s.patrol->m_MeshRenderer->SetSharedMaterial(&bodyMaterial);
    module->m_PatrolMovements.push_back(s.patrol);
    return s.patrol;
  }

  // A spawner at `position` facing `yaw` that draws the template at `path` (or from an empty list
  // when `path` is null); the weapon is built on the next frame.
  WeaponSpawner* AddSpawner(const char* path, const Vector3& position, float yaw = -90) {
    config.GameCalibration.StaticWeapons.clear();
    if (path) config.GameCalibration.StaticWeapons.push_back(WeaponData{"Test", Load(path)});
    GameObject* holder = GameObject::Create("Spawner", module->transform());
    holder->transform()->SetPosition(position);
    holder->transform()->SetEulerAngles(Vector3(0, yaw, 0));
    auto* spawner = holder->AddComponent<WeaponSpawner>();
    module->m_Destroyer.push_back(spawner);
    Frame();
    return spawner;
  }

  // One weapon at (4, 0, 0) facing -x against one guard at `guardAt`, readied as the player
  // arrives at the attack point.
  DestroyerPlayer* Readied(const char* path, const Vector3& guardAt) {
    guard = AddGuard(guardAt);
    WeaponSpawner* spawner = AddSpawner(path, Vector3(4, 0, 0));
    StartLevel();
    module->PrePlayDestroyer();
    Frame();
    Frame();  // the volume sees the guard
    return spawner->DestroyerPlayer.Get();
  }

  // Fires the module's current weapon (the tap on the switch) and starts the clock.
  void Fire() {
    firedAt = engine::Time::realtimeSinceStartup();
    module->DestroyGuard();
  }

  // Everything gone and built again, for a test that runs several worlds in a row.
  void Fresh() {
    runtime.DestroyAllImmediate();
    happenings.clear();
    gameManager = nullptr;
    guard = nullptr;
    SetUp();
  }

  void Note(const char* what) { happenings.push_back({what, engine::Time::realtimeSinceStartup() - firedAt}); }

  GameObject* level = nullptr;
  ModuleModifier* module = nullptr;
  Guard* guard = nullptr;
  float firedAt = 0;
  std::vector<Happening> happenings;
  engine::Material bodyMaterial{"Guard body", engine::Color(0.8f, 0.2f, 0.2f, 1), engine::MaterialMode::Lit};
};

}  // namespace testweapons
