#pragma once
// The shipped main scene with its canvas, stepped by hand: the game's panels as a player meets
// them. Stored values written before Load() are what the game finds at launch.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/StorageKeys.h"
#include "tests/game/GameWorld.h"
#include "ui/UIManager.h"

namespace testui {

inline const std::string kCanvas = "InputCanvas/";

class UiWorld : public testgame::GameWorld {
 protected:
  static constexpr int kDesignedLevels = 8;

  // Loads the main scene starting at `level` (its number), in the development environment so
  // that no splash covers the screen.
  void Load(int level = 1) {
    engine::Application::SetEditor(true);
    engine::Time::SetTimeScale(1);  // a completed level slows time; a fresh launch starts at 1
    engine::Prefs::SetInt(QuorvaneSDKSlim::StorageKeys::HighScoreLevel, level);
    // A restart resumes on the designed level kept for the best level: the one of that number.
    engine::Prefs::SetInt(GameManager::StoredSpecificationKey(), (level - 1) % kDesignedLevels);
    engine::DataErrors errors;
    ASSERT_TRUE(engine::LoadSceneFile("scenes/main.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
    gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    log.Attach(*gm);
    engine::InputSystem::Current().SetScreenSize(540, 960);
    Frame();
    ASSERT_EQ(gm->GetLevelRank(), level);
  }

  // The continue allowance arrives with the remote configuration (its cached value or default).
  void RemoteSettingsArrived() { gm->OnFirebaseRemotConfigUpdated(true); }

  static engine::GameObject* Object(const std::string& path) {
    engine::GameObject* o = engine::GameObject::Find(kCanvas + path);
    EXPECT_TRUE(o) << "no active object " << path;
    return o;
  }
  // Whether the object exists, active in the scene; inactive objects are not found by path.
  static bool Shown(const std::string& path) { return engine::GameObject::Find(kCanvas + path) != nullptr; }
  template <class T>
  static T* Get(const std::string& path) {
    engine::GameObject* o = Object(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static std::string TextOf(const std::string& path) {
    auto* t = Get<engine::Text>(path);
    return t ? t->text() : "<none>";
  }
  static engine::Color ColorOf(const std::string& path) {
    auto* i = Get<engine::Image>(path);
    return i ? i->color() : engine::Color(-1);
  }
  // A press and release on the object, as a finger's tap on it.
  void Tap(const std::string& path) {
    if (engine::GameObject* o = Object(path)) engine::EventSystem::Tap(o);
  }
  // A real touch in the middle of the screen, held until Release().
  void Press() { engine::InputSystem::Current().PointerDown(1, engine::Vector2(270, 300)); }
  void Release() { engine::InputSystem::Current().PointerUp(1, engine::Vector2(270, 300)); }

  GameManager* gm = nullptr;
};

}  // namespace testui
