// The designed levels as shipped: they pass the level checks, every one assembles, every path
// between consecutive nodes (forks, branches, module changes, the finish line) can be walked, and
// no hide point lies in a guard's sight at any moment of its patrol.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/DualNodePosition.h"
#include "game/GameConfiguration.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "game/LevelValidator.h"
#include "game/ModuleModifier.h"
#include "player/FieldOfView.h"
#include "player/GuardNodes.h"
#include "player/PatrolMovement.h"
#include "player/PatrolRotation.h"
#include "services/StorageKeys.h"

namespace {

using engine::Vector3;

// Where the player stands when a level loads, and how wide it is.
const Vector3 kPlayerStart{0, 0, -10};
constexpr float kPlayerRadius = 0.4f;

void DefineLayer(const char* name, int index) {
  if (engine::Layers::NameToLayer(name) < 0) engine::Layers::Define(index, name);
}

class ShippedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineLayer("Player", 8);
    DefineLayer("Guard", 9);
    DefineLayer("Obstacle", 10);
    engine::AssetDatabase::SetDefaultRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets");
    engine::Prefs::Use(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Random::InitState(7);
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 3, 14, 10, 0, 0));
    engine::Application::Reset();
  }
  void TearDown() override {
    runtime.DestroyAllImmediate();
    engine::Prefs::Use(nullptr);
    engine::Clock::UseSystemClock();
    engine::Application::Reset();
  }

  const GameConfiguration* Configuration() {
    return engine::AssetDatabase::Default().Load<GameConfiguration>(LevelValidator::kConfigurationPath);
  }

  // Loads designed level `index` the way a player who reached it would.
  LevelModifier* LoadLevel(const GameConfiguration& configuration, int index) {
    engine::Prefs::SetInt(QuorvaneSDKSlim::StorageKeys::HighScoreLevel, index + 1);
    engine::Prefs::SetInt(GameManager::StoredSpecificationKey(), index);
    GameManager* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->GameConfiguration = const_cast<GameConfiguration*>(&configuration);
    runtime.Step(1.0f / 60.0f);
    runtime.Step(1.0f / 60.0f);
    return gm->LevelModifier();
  }

  engine::Runtime runtime;
};

TEST_F(ShippedLevels, PassTheLevelChecks) {
  std::vector<std::string> problems;
  for (const auto& p : LevelValidator(engine::AssetDatabase::Default()).Validate()) problems.push_back(p.ToString());
  EXPECT_TRUE(problems.empty()) << fmt::format("{}", fmt::join(problems, "\n"));
}

// Every walk the player can make, as pairs of points: start to the first node, node to node along
// every variant (from the fork into each branch), the end of a module to the next module's entry,
// and the last nodes to the finish line.
struct Walk {
  std::string from, to;
  Vector3 a, b;
};
std::vector<Walk> WalksOf(const LevelModifier& level) {
  std::vector<Walk> walks;
  std::vector<std::pair<std::string, Vector3>> ends = {{"start", kPlayerStart}};
  auto name = [](const engine::Component* c) { return c->gameObject()->parentObject()->name() + "/" + c->gameObject()->name(); };
  for (const auto& module : level.m_ModuleModifier) {
    std::vector<std::pair<std::string, Vector3>> entries;
    if (DualNodePosition* fork = module->m_DualNodePosition.Get()) {
      for (const auto& [n, p] : ends) walks.push_back({n, name(fork), p, fork->transform()->position()});
      ends = {{name(fork), fork->transform()->position()}};
    }
    std::vector<std::pair<std::string, Vector3>> nextEnds;
    for (const ModuleData& variant : module->ModuleDatas) {
      std::vector<std::pair<std::string, Vector3>> from = ends;
      for (const auto& node : variant.NodePositions) {
        for (const auto& [n, p] : from) walks.push_back({n, name(node.Get()), p, node->transform()->position()});
        from = {{name(node.Get()), node->transform()->position()}};
      }
      nextEnds.insert(nextEnds.end(), from.begin(), from.end());
    }
    ends = nextEnds;
  }
  for (const auto& [n, p] : ends) walks.push_back({n, "finish", p, level.m_FinishedLine->transform()->position()});
  return walks;
}

TEST_F(ShippedLevels, EveryWalkOfEveryDesignedLevelCanBeMade) {
  const GameConfiguration* configuration = Configuration();
  ASSERT_TRUE(configuration);
  const auto& specifications = configuration->LevelMaker.Specification;
  for (size_t i = 0; i < specifications.size(); ++i) {
    SCOPED_TRACE(fmt::format("level {}", i + 1));
    LevelModifier* level = LoadLevel(*configuration, static_cast<int>(i));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_ModuleModifier.size(), specifications[i].ModulePrefabs.size());
    auto* surface = engine::GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    surface->walkableLayers = engine::Layers::GetMask({"Default"});
    surface->obstacleLayers = engine::Layers::GetMask({"Obstacle"});
    surface->agentRadius = kPlayerRadius;
    ASSERT_TRUE(surface->BuildNavMesh()) << surface->lastError();
    for (const Walk& walk : WalksOf(*level)) {
      engine::NavMeshPath path;
      const bool found = engine::NavMesh::CalculatePath(walk.a, walk.b, engine::NavMesh::AllAreas, path);
      EXPECT_TRUE(found && path.status() == engine::NavMeshPathStatus::PathComplete)
          << walk.from << " -> " << walk.to << " cannot be walked";
    }
    runtime.DestroyAllImmediate();
  }
}

// Whether a guard standing at `eye` and facing `yaw` sees a player standing at `target`, by the
// rule of the vision cones (a little wider, so that hide points keep a margin).
bool Sees(const FieldOfView& cone, const Vector3& eye, float yaw, const Vector3& target) {
  constexpr float kMarginDegrees = 4.0f;
  const Vector3 to = target - eye;
  const float distance = glm::length(to);
  if (distance > cone.ViewRadius + kPlayerRadius || distance <= 0) return false;
  const float rad = glm::radians(yaw);
  const Vector3 forward(std::sin(rad), 0, std::cos(rad));
  if (engine::Angle(forward, to / distance) >= cone.ViewAngle * 0.5f + kMarginDegrees) return false;
  return !engine::Physics::Raycast(eye, to / distance, distance, engine::Layers::GetMask({"Obstacle"}));
}

float YawOf(const Vector3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

// Every way the guard stands during its patrol: a walker at points along its row facing the way
// it walks (and, at either end, the way it turns to), a sweeper at every angle of its sweep.
std::vector<std::pair<Vector3, float>> PatrolPoses(engine::Component& guard) {
  std::vector<std::pair<Vector3, float>> poses;
  if (auto* walker = dynamic_cast<PatrolMovement*>(&guard)) {
    const auto& points = walker->m_NodesPosition;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      const Vector3 a = points[k]->transform()->position(), b = points[k + 1]->transform()->position();
      const float length = glm::length(b - a);
      for (float s = 0; s <= length; s += 0.25f) {
        const Vector3 p = a + (b - a) * (s / length);
        poses.push_back({p, YawOf(b - a)});
        poses.push_back({p, YawOf(a - b)});
      }
    }
  } else if (auto* sweeper = dynamic_cast<PatrolRotation*>(&guard)) {
    const float start = sweeper->transform()->eulerAngles().y;
    const float sign = sweeper->StartDirection == PatrolRotation::Direction::TO_RIGHT ? 1.0f : -1.0f;
    for (float turned = -4; turned <= sweeper->m_RotationUnit + 8; turned += 1.0f)
      poses.push_back({sweeper->transform()->position(), start + sign * turned});
  }
  return poses;
}

TEST_F(ShippedLevels, NoHidePointLiesInAGuardsSightAtAnyMomentOfItsPatrol) {
  const GameConfiguration* configuration = Configuration();
  ASSERT_TRUE(configuration);
  for (size_t i = 0; i < configuration->LevelMaker.Specification.size(); ++i) {
    SCOPED_TRACE(fmt::format("level {}", i + 1));
    LevelModifier* level = LoadLevel(*configuration, static_cast<int>(i));
    ASSERT_TRUE(level);
    std::vector<Guard*> guards = level->GetGuards();
    for (const auto& node : level->m_HidePoints) {
      const Vector3 at = node->transform()->position();
      for (Guard* guard : guards) {
        const FieldOfView* cone = guard->GetComponent<FieldOfView>();
        ASSERT_TRUE(cone);
        for (const auto& [eye, yaw] : PatrolPoses(*guard))
          if (Sees(*cone, eye, yaw, at)) {
            ADD_FAILURE() << fmt::format("{}/{} is seen by {} at ({:.1f}, {:.1f}) facing {:.0f}", node->gameObject()->parentObject()->name(),
                                         node->gameObject()->name(), guard->gameObject()->name(), eye.x, eye.z, yaw);
            break;
          }
      }
    }
    runtime.DestroyAllImmediate();
  }
}

}  // namespace
