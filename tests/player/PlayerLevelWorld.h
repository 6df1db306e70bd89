#pragma once
// A whole level around the real player rig: a ground under a level of module templates written
// as JSON, the navigation surface, the game manager, the player template of the game's assets and
// a way to press, hold and release the finger as the touch surfaces do.
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Animator.h"
#include "game/ModuleModifier.h"
#include "game/NodePosition.h"
#include "player/FootPrinter.h"
#include "player/PlayerMovement.h"
#include "tests/player/PlayerWorld.h"
#include "tests/support/ModuleJson.h"

namespace testplayer {

using json = nlohmann::json;
using Names = std::vector<std::string>;
using namespace testsupport;


class PlayerLevelWorld : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    config.GameCalibration.CheckPointSize = 1.2f;
    ColorThemeData theme;
    theme.Description = "Test";
    theme.FootPrintsColor = engine::Color(0.2f, 0.2f, 0.3f, 1);
    config.GameCalibration.ColorThemes.push_back(theme);
    levelBase = AddTemplate("templates/levels/test_level.json",
                            {{"name", "Level"},
                             {"components", json::array({{{"type", "LevelModifier"}, {"m_FinishedLine", {{"ref", "FinishLine"}}}}})},
                             {"children", json::array({{{"name", "FinishLine"}}})}});
  }

  engine::Template* AddTemplate(const std::string& path, const json& root) {
    templates.push_back(engine::Template{path, root});
    return &templates.back();
  }
  engine::Template* AddModule(const json& root) { return AddTemplate("templates/modules/" + root["name"].get<std::string>() + ".json", root); }

  // The world of one designed level of these modules: a ground from z = -20 to the end of the
  // last module plus the finish line, the navigation surface, the game manager and the player.
  // The first frame loads the level.
  void Play(const std::vector<engine::Template*>& modules) {
    Specifications s;
    s.Level = 1;
    s.LevelBasePrefab = levelBase;
    s.LevelTheme = LevelTheme::THEME01;
    s.ModulePrefabs = modules;
    config.LevelMaker.Specification = {s};
    const float end = 40.0f * float(modules.size()) + 30.0f;
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform()->SetPosition(engine::Vector3(0, -0.5f, (end - 20.0f) / 2));
    ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(14, 1, end + 20.0f));
    engine::GameObject* navigation = engine::GameObject::Create("Navigation");
    surface = navigation->AddComponent<engine::NavMeshSurface>();
    surface->obstacleLayers = 1u << kObstacleLayer;
    surface->agentRadius = 0.4f;
    Game();
    engine::DataErrors errors;
    const auto* rig = engine::AssetDatabase::Default().Load<engine::Template>("templates/player/player.json", errors);
    ASSERT_TRUE(rig && errors.empty()) << (errors.empty() ? "" : errors.front().message);
    engine::GameObject* built = engine::InstantiateChecked(rig, nullptr, errors);
    ASSERT_TRUE(built && errors.empty()) << (errors.empty() ? "" : errors.front().pointer + " " + errors.front().message);
    player = PlayerMovement::Instance();
    ASSERT_TRUE(player);
    Frame();
  }

  // ---- the finger, as the touch surfaces pass it on ----
  void Press(TapCode code = TapCode::DEFAULT) {
    engine::InputSystem::Current().PointerDown(0, engine::Vector2(540, 960));
    if (Game().GameState() == GameState::PREGAME) Game().GameStart();
    Game().SendPointerDown(code);
  }
  void Release() {
    engine::InputSystem::Current().PointerUp(0, engine::Vector2(540, 960));
    Game().SendPointerUp(TapCode::DEFAULT);
  }
  // Frames until the condition holds or `seconds` pass; false on timeout.
  template <class F> bool RunUntil(F condition, float seconds = 10.0f) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }

  engine::Vector3 PlayerPosition() const { return player->transform()->position(); }
  engine::NavMeshAgent& Agent() const { return *player->m_NavMeshAgent; }
  NodePosition* NodeAt(const std::string& path) const {
    engine::Transform* t = gameManager->LevelModifier()->transform()->Find(path);
    return t ? t->GetComponent<NodePosition>() : nullptr;
  }
  engine::Vector3 NodePositionOf(const std::string& path) const { return NodeAt(path)->transform()->position(); }
  bool Reached(const std::string& path) const { return player->m_NodePosition.Get() == NodeAt(path); }

  std::deque<engine::Template> templates;
  engine::Template* levelBase = nullptr;
  engine::NavMeshSurface* surface = nullptr;
  PlayerMovement* player = nullptr;
};

}  // namespace testplayer
