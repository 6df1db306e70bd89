// Path nodes reporting the player's arrival through their trigger volumes: the player layer, the
// game state, nodes already reached, forks, attack areas and diamonds.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Diamond.h"
#include "game/DualNodePosition.h"
#include "game/PlayerLink.h"
#include "player/AttackArea.h"
#include "tests/levels/LevelWorld.h"

using namespace testlevels;

namespace {

// Adds a sink for the node handed to the player and a body that can be moved into the trigger
// volumes, on top of the level world.
class NodeTriggers : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    // Stands in for the player: whatever node a trigger hands over ends up in lastNode. The base
    // SetUp runs first so the world is ready.
    PlayerLink::Connect([this](NodePosition* node) { lastNode = node; }, nullptr);
  }
  void TearDown() override {
    // The callback captures this fixture, so it is disconnected before the world is torn down.
    PlayerLink::Connect(nullptr, nullptr);
    LevelWorld::TearDown();
  }
  // The player's body: a kinematic capsule on the player layer, or on the default layer.
  engine::CapsuleCollider* MakeBody(const engine::Vector3& at, bool onPlayerLayer = true) {
    engine::GameObject* body = engine::GameObject::Create(onPlayerLayer ? "Player" : "Stranger");
    body->SetLayer(onPlayerLayer ? kPlayerLayer : 0);
    body->transform()->SetPosition(at);
    // Kinematic, so forces and gravity leave it alone and it moves only when a test sets its
    // position.
    body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    return capsule;
  }
  void StartModule(const json& module) {
    // One level with one module; the events of loading are then dropped so each test starts with
    // an empty log.
    Specify({{AddModule(module)}});
    Start();
    log.Take();
  }
  // The path must name an existing node, as the lookup result is used without a check.
  engine::Vector3 WorldOf(const std::string& path) const { return NodeAt(path)->transform()->position(); }

  NodePosition* lastNode = nullptr;
};

TEST_F(NodeTriggers, APlayerWalkingIntoANodeIsReportedOnceTheModuleHasNotReachedItYet) {
  StartModule(StraightModule("M", "n", 2));
  gm->GameStart();
  log.Take();
  EXPECT_FLOAT_EQ(NodeAt("M/n1")->GetComponent<engine::CapsuleCollider>()->radius(), 1.2f) << "sized by CheckPointSize";

  // Six units away is well beyond the combined radii of 1.5, so the first frame must stay silent.
  engine::CapsuleCollider* player = MakeBody(WorldOf("M/n1") + engine::Vector3(0, 0, -6));
  Frame();
  EXPECT_TRUE(log.Take().empty());
  // The centre is 1.3 from the node, outside the node's own 1.2, yet the capsules overlap because
  // 1.3 is less than 1.5.
  player->transform()->SetPosition(WorldOf("M/n1") + engine::Vector3(0, 0, -1.3f));  // inside 1.2 + 0.3
  Frame();
  EXPECT_EQ(log.Take(), Strings{"OnHideAreaReached(M)"});
  EXPECT_EQ(lastNode, NodeAt("M/n1"));

  // The trigger only reports the arrival; here the test records the node as reached itself, as the
  // player would.
  ModuleAt(0)->AddNode(NodeAt("M/n1"));
  lastNode = nullptr;
  // Leaving for a frame and coming back produces a fresh entry, so the silence that follows comes
  // from the node being reached and not from the body having stayed inside.
  player->transform()->SetPosition(WorldOf("M/n1") + engine::Vector3(0, 0, -6));
  Frame();
  player->transform()->SetPosition(WorldOf("M/n1"));
  Frame();
  EXPECT_TRUE(log.Take().empty()) << "a node already reached raises nothing";
  EXPECT_EQ(lastNode, nullptr);

  // Placed on n2, which has not been reached while the game is running, so the layer is the one
  // thing that can keep it silent.
  MakeBody(WorldOf("M/n2"), false);
  Frame();
  EXPECT_TRUE(log.Take().empty()) << "only the player layer counts";
}

TEST_F(NodeTriggers, PlainNodesListenOnlyWhileTheGameRunsAndForksAlways) {
  json children = json::array({Fork("F", 2, "L1", "R1"), Node("L1", 8, -3), Node("R1", 8, 3), Node("P", 20)});
  StartModule(Module("M", json::array({Variant({"L1", "P"}), Variant({"R1", "P"})}), children, "F"));
  // Kept far from the nodes because the test calls OnTriggerEnter directly; no frame is stepped,
  // so physics adds no entries.
  engine::CapsuleCollider* player = MakeBody(engine::Vector3(0, 0, -50));
  struct Case {
    const char* state;
    std::function<void()> enter;
    Strings plain;
  } cases[] = {
      {"PREGAME", [] {}, {}},
      {"GAMESTARTED", [this] { gm->GameStart(); }, {"OnHideAreaReached(M)"}},
      {"GAMEOVER", [this] { gm->GameOver(); }, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    k.enter();
    // Discards events raised by the state change itself, leaving only those of the trigger.
    log.Take();
    NodeAt("M/P")->OnTriggerEnter(*player);
    EXPECT_EQ(log.Take(), k.plain);
    NodeAt("M/F")->OnTriggerEnter(*player);
    // The fork answers in all three cases because it is not recorded as reached until after the
    // loop.
    EXPECT_EQ(log.Take(), Strings{"OnDualNodeReached(M,L1,R1)"});
    EXPECT_EQ(lastNode, NodeAt("M/F"));
  }
  ModuleAt(0)->AddNode(NodeAt("M/F"));
  NodeAt("M/F")->OnTriggerEnter(*player);
  EXPECT_TRUE(log.Take().empty()) << "a fork reached once stays silent";
}

TEST_F(NodeTriggers, AnAttackNodeHandsOverItsSwitchUntilItsWeaponIsUsed) {
  StartModule(Module("M", json::array({Variant({"A"})}), json::array({AttackNode("A", 10)})));
  engine::CapsuleCollider* player = MakeBody(engine::Vector3(0, 0, -50));
  gm->GameStart();
  log.Take();
  NodePosition* node = NodeAt("M/A");
  node->OnTriggerEnter(*player);
  EXPECT_EQ(log.Take(), Strings{"OnAttackAreaReached(M)"});
  EXPECT_EQ(lastNode, node);
  // The expected switch position is one unit along the node's local x axis, converted to world
  // space.
  EXPECT_EQ(gm->SwitchPos(), node->transform()->TransformPoint(engine::Vector3(1, 0, 0)));

  // Set by hand to stand for a used weapon. The node itself was never added to the module, so this
  // flag alone accounts for the silence.
  node->m_AttackArea->WeaponUsed = true;
  lastNode = nullptr;
  node->OnTriggerEnter(*player);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(lastNode, nullptr);
}

TEST_F(NodeTriggers, AboutOnePlainNodeInFiveCarriesADiamondAndAttackNodesNone) {
  WriteAsset("templates/diamond.json", {{"name", "Diamond"}, {"components", json::array({{{"type", "Diamond"}}})}});
  config.GameCalibration.IsDiamondEnabled = true;
  json children = json::array();
  Strings names;
  for (int i = 0; i < 100; ++i) {
    // Odd numbers become attack nodes and even ones plain nodes, giving 50 of each, such as P0,
    // A1, P2.
    const std::string name = fmt::format("{}{}", i % 2 ? "A" : "P", i);
    json node = i % 2 ? AttackNode(name, float(i)) : Node(name, float(i));
    // The prefab is given to attack nodes as well, so their lack of a diamond is a decision of the
    // node and not a missing field.
    node["components"][0]["m_DiamondPrefabs"] = {{"asset", "templates/diamond.json"}};
    children.push_back(node);
    names.push_back(name);
  }
  StartModule(Module("M", json::array({Variant(names)}), children));
  int plainWithDiamond = 0;
  for (const std::string& name : names) {
    NodePosition* node = NodeAt("M/" + name);
    if (node->m_AttackArea) {
      EXPECT_FALSE(node->m_Diamond) << name;
      continue;
    }
    if (!node->m_Diamond) continue;
    ++plainWithDiamond;
    EXPECT_EQ(node->m_Diamond->transform()->parent(), node->transform());
    EXPECT_EQ(node->m_Diamond->transform()->localPosition(), engine::Vector3(0, 0, 0));
  }
  // One in five of 50 plain nodes is 10 on average; the bounds of 4 and 18 leave room for chance,
  // and the fixed seed keeps the count the same between runs.
  EXPECT_GE(plainWithDiamond, 4);
  EXPECT_LE(plainWithDiamond, 18);
}

TEST_F(NodeTriggers, ADiamondIsCollectedOnlyOnce) {
  WriteAsset("templates/diamond.json", {{"name", "Diamond"}, {"components", json::array({{{"type", "Diamond"}}})}});
  config.GameCalibration.IsDiamondEnabled = true;
  json children = json::array();
  Strings names;
  for (int i = 0; i < 30; ++i) {
    names.push_back(fmt::format("P{}", i));
    children.push_back(Node(names.back(), float(i)));
    children.back()["components"][0]["m_DiamondPrefabs"] = {{"asset", "templates/diamond.json"}};
  }
  StartModule(Module("M", json::array({Variant(names)}), children));
  NodePosition* carrier = nullptr;
  NodePosition* bare = nullptr;
  // The conditional picks which pointer to assign, so each ends up at the last node of its kind.
  for (const std::string& name : names) (NodeAt("M/" + name)->m_Diamond ? carrier : bare) = NodeAt("M/" + name);
  // With 30 nodes about 6 diamonds are expected, but both kinds must really occur or the checks
  // below would use a null pointer.
  ASSERT_TRUE(carrier && bare);
  carrier->GetDiamond();
  EXPECT_TRUE(carrier->m_HasDiamond);
  // A second collection must leave the flag as it was.
  carrier->GetDiamond();
  EXPECT_TRUE(carrier->m_HasDiamond);
  bare->GetDiamond();
  EXPECT_FALSE(bare->m_HasDiamond) << "a node without a diamond has nothing to collect";
}

}  // namespace
