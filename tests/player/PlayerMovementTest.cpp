// The player's controller on a real level: walking while held, running back when let go, hide
// points held through, walking on into the next module, forks, attack points, the end of the
// level, the catch and the continue.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/Diamond.h"
#include "tests/player/PlayerLevelWorld.h"

using namespace testplayer;
using engine::Vector3;

namespace {

// Module 0: hide points A1 (z 6), A2 (z 12), A3 (z 18); module 1 at z 40: B1 (46), B2 (52).
class PlayerOnLevel : public PlayerLevelWorld {
 protected:
  // Two modules make the ground end at 40 * 2 + 30 = 110. Its centre at z 45 and length of 130
  // then cover -20 to 110, which includes the start at -10 and the finish. An assertion that fails
  // inside Play leaves Play but not the test that called it.
  void PlayTwoStraightModules() {
    Play({AddModule(StraightModule("M0", "A", 3, 6)), AddModule(StraightModule("M1", "B", 2, 6))});
  }
  // Through the waiting sequence: the surface is built and the first trail drawn.
  void WaitForSurface() { ASSERT_TRUE(RunUntil([&] { return surface->HasData() && Agent().enabled(); }, 1.0f)); }
};
}  // namespace

TEST_F(PlayerOnLevel, AtLevelLoadThePlayerWaitsAtTheStartAndTheTrailLeadsToTheFirstNode) {
  PlayTwoStraightModules();
  EXPECT_NEAR(glm::distance(PlayerPosition(), Vector3(0, 0, -10)), 0.0f, 1e-4f);
  EXPECT_EQ(player->m_NextNodePosition.Get(), NodeAt("M0/A1"));
  WaitForSurface();
  EXPECT_EQ(player->m_PlayerState, PlayerMovement::PlayerState::HIDEANDSEEK);
  Seconds(1.0f);  // the shadow walks ahead printing footprints
  EXPECT_GE(player->m_ShadowAgent->m_FootSprites.size(), 5u);
  // The second shadow is for forks, where two trails are shown; on a straight stretch it stays
  // switched off.
  EXPECT_FALSE(player->m_ShadowAgent02->gameObject()->activeSelf());
  EXPECT_FALSE(player->IsMoving());
}

TEST_F(PlayerOnLevel, HoldingWalksToTheNextNodeAndLettingGoHalfWayRunsBackAtFourTimesTheSpeed) {
  PlayTwoStraightModules();
  WaitForSurface();
  Press();
  ASSERT_TRUE(RunUntil([&] { return Reached("M0/A1"); }));
  Seconds(0.1f);  // let go once at A1: it stays there and does not walk on
  // The finger has to lift well within the half second after which a held press walks on to the
  // next node. Letting go at a node is not a retreat, so nothing is cancelled.
  Release();
  Seconds(1.0f);
  EXPECT_FALSE(player->Cancelled());
  EXPECT_FALSE(player->IsMoving());
  EXPECT_NEAR(glm::distance(PlayerPosition(), NodePositionOf("M0/A1")), 0.0f, 1.3f);

  Press();
  // Three units past A1 is half of the six to A2, far enough from both triggers for letting go to
  // mean running back.
  ASSERT_TRUE(RunUntil([&] { return PlayerPosition().z > NodePositionOf("M0/A1").z + 3.0f; }));
  EXPECT_FLOAT_EQ(Agent().speed(), 3.5f);
  // The count of root objects is taken just before letting go, so the one extra object found a
  // frame later can be put down to the turn.
  const size_t objectsBefore = runtime.scene().roots().size();
  Release();
  Frame();
  EXPECT_TRUE(player->Cancelled());
  // Four times the walking speed of 3.5.
  EXPECT_FLOAT_EQ(Agent().speed(), 14.0f);
  EXPECT_NEAR(glm::distance(Agent().destination(), NodePositionOf("M0/A1")), 0.0f, 0.3f);
  EXPECT_EQ(runtime.scene().roots().size(), objectsBefore + 1) << "a dust puff where it turned";
  // It really runs that fast, not only by the agent's setting: the way back is too short for the
  // walking acceleration to get anywhere near 14 units a second.
  float fastest = 0;
  // Taken before the loop so that the first distance measured is zero and not a jump from an unset
  // position. Distance per frame divided by the frame's length gives units a second.
  Vector3 last = PlayerPosition();
  // Back in the trigger of A1 the character stops; no node event while running back.
  ASSERT_TRUE(RunUntil([&] {
    fastest = std::max(fastest, glm::distance(PlayerPosition(), last) / kFrame);
    last = PlayerPosition();
    return !player->IsMoving();
  }, 3.0f));
  EXPECT_GT(fastest, 13.0f);
  EXPECT_LT(glm::distance(PlayerPosition(), NodePositionOf("M0/A1")), 1.7f);
  // Still the node it had reached before, as the walk to A2 was broken off.
  EXPECT_EQ(player->m_NodePosition.Get(), NodeAt("M0/A1"));
}

TEST_F(PlayerOnLevel, HoldingThroughAHidePointStopsThereCollectsItsDiamondAndWalksOnHalfASecondLater) {
  PlayTwoStraightModules();
  WaitForSurface();
  // A diamond on A1, as node creation places one on about every fifth node.
  engine::GameObject* gem = engine::GameObject::Create("Diamond", NodeAt("M0/A1")->transform());
  // Placed by hand so the test does not depend on whether node creation happened to put one here.
  NodeAt("M0/A1")->m_Diamond = gem->AddComponent<Diamond>();
  Press();
  ASSERT_TRUE(RunUntil([&] { return Reached("M0/A1"); }));
  const float arrived = engine::Time::time();
  EXPECT_FALSE(player->IsMoving());
  // The diamond is not taken on touching the trigger but about 0.2 s later, while the character
  // stands at the node.
  ASSERT_TRUE(RunUntil([&] { return NodeAt("M0/A1")->m_HasDiamond; }, 1.0f));
  EXPECT_NEAR(engine::Time::time() - arrived, 0.2f, 0.04f);
  // It comes to rest on the node before it walks on, not gliding through at walking pace.
  float slowest = 1e9f;
  // The condition runs once a frame and records the speed before it asks about moving, so the
  // whole stop is sampled. The check below wants exactly zero, which a mere slowdown would not
  // give.
  ASSERT_TRUE(RunUntil([&] {
    slowest = std::min(slowest, glm::length(Agent().velocity()));
    return player->IsMoving();
  }, 1.0f));
  EXPECT_EQ(slowest, 0.0f);
  EXPECT_LT(glm::distance(PlayerPosition(), NodePositionOf("M0/A1")), 0.55f);
  // Counted from the arrival, not from the moment the diamond was collected. The finger has been
  // down the whole time.
  EXPECT_NEAR(engine::Time::time() - arrived, 0.5f, 0.04f);
  EXPECT_EQ(player->m_NextNodePosition.Get(), NodeAt("M0/A2"));
  ASSERT_TRUE(RunUntil([&] { return Reached("M0/A2"); }));
}

TEST_F(PlayerOnLevel, ArrivingAtAHidePointTheCharacterBrakesOntoItAndOnlyThenTurnsToTheCamera) {
  // The character turns towards the main camera, so there has to be one carrying that tag. It
  // stands behind the start, so facing it means facing down the z axis, and forward.z goes from
  // near 1 to near -1.
  engine::GameObject* eye = engine::GameObject::Create("Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<engine::Camera>();
  eye->transform()->SetPosition(Vector3(0, 15, -30));  // behind the start, looking down the level
  PlayTwoStraightModules();
  WaitForSurface();
  Press();
  ASSERT_TRUE(RunUntil([&] { return Reached("M0/A1"); }));
  Release();
  const float arrived = engine::Time::time();
  const engine::Transform& body = *player->m_Mesh->transform();
  // The expectation sits inside the condition so that it holds on each frame of the braking, not
  // just at its end. The node counts as reached on entering its trigger, while the character is
  // still rolling.
  ASSERT_TRUE(RunUntil([&] {
    EXPECT_GT(body.forward().z, 0.9f) << "turned while still braking";
    return glm::length(Agent().velocity()) == 0.0f;
  }, 1.0f));
  EXPECT_LT(engine::Time::time() - arrived, 0.4f);
  EXPECT_LT(glm::distance(PlayerPosition(), NodePositionOf("M0/A1")), 0.55f);
  Seconds(0.4f);  // a moment standing, then the turn
  EXPECT_LT(body.forward().z, -0.9f) << "faces the camera once it stands";
}

TEST_F(PlayerOnLevel, AtTheLastNodeOfAModuleTheCharacterWalksOnIntoTheNextAtOneAndAHalfTimesTheSpeed) {
  PlayTwoStraightModules();
  int transitions = 0, nextModules = 0;
  // Callbacks can be added only after the level is built, because Play is what creates the game
  // manager.
  gameManager->OnModuleTransition.AddCallback(this, [&](ModuleModifier*) { ++transitions; });
  gameManager->OnNextModuleReached.AddCallback(this, [&](ModuleModifier*) { ++nextModules; });
  WaitForSurface();
  Press();
  // The walk from -10 to 18 takes 8 s at 3.5 units a second, plus half a second at each of the two
  // nodes on the way and the time to speed up and brake. The default limit of 10 s would be tight.
  ASSERT_TRUE(RunUntil([&] { return Reached("M0/A3"); }, 20.0f));
  Release();  // the walk on does not need the finger
  const float arrived = engine::Time::time();
  ASSERT_TRUE(RunUntil([&] { return player->IsMoving(); }, 1.0f));
  EXPECT_NEAR(engine::Time::time() - arrived, 0.5f, 0.04f);
  EXPECT_EQ(transitions, 1);
  // Speed and acceleration are raised together, to 5.25 and 12, so the faster walk gets up to pace
  // in the same time.
  EXPECT_FLOAT_EQ(Agent().speed(), 3.5f * 1.5f);
  EXPECT_FLOAT_EQ(Agent().acceleration(), 8.0f * 1.5f);
  EXPECT_FALSE(player->Cancelled());
  ASSERT_TRUE(RunUntil([&] { return Reached("M1/B1"); }, 20.0f));
  EXPECT_EQ(nextModules, 2);  // into module 0 at A1, into module 1 now
  EXPECT_EQ(player->m_CurrentModule.Get(), gameManager->LevelModifier()->GetCurrentModule());
  EXPECT_FALSE(NodeAt("M0/A1")->gameObject()->activeInHierarchy()) << "the module left behind is switched off";
}

TEST_F(PlayerOnLevel, AtAForkTwoTrailsShowTheBranchesAndASecondChoiceRedirectsTheCharacter) {
  // The fork lies at z 6 and its branches run along x -4 and x 4. The two variants list just the
  // nodes of their own branch; the fork is named separately in the module.
  json children = json::array({Fork("F", 6, "L1", "R1"), Node("L1", 14, -4), Node("L2", 20, -4), Node("R1", 14, 4),
                               Node("R2", 20, 4)});
  Play({AddModule(Module("Fork", json::array({Variant({"L1", "L2"}), Variant({"R1", "R2"})}), children, "F"))});
  WaitForSurface();
  Press();
  ASSERT_TRUE(RunUntil([&] { return Reached("Fork/F"); }));
  EXPECT_EQ(player->m_PlayerState, PlayerMovement::PlayerState::HIDEANDCHOOSE);
  // No next node is set until a side is chosen, so holding the finger down does not pick one.
  EXPECT_EQ(player->m_NextNodePosition.Get(), nullptr);
  Seconds(0.3f);
  EXPECT_TRUE(player->m_ShadowAgent02->gameObject()->activeSelf());
  EXPECT_NEAR(glm::distance(player->m_ShadowAgent->m_Destination, NodePositionOf("Fork/L1")), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(player->m_ShadowAgent02->m_Destination, NodePositionOf("Fork/R1")), 0.0f, 1e-3f);

  // The finger is still down from the first press, so it is the tap code that picks the branch.
  // The game has started by now, and Press leaves out GameStart.
  Press(TapCode::RIGHT);
  Seconds(0.4f);
  EXPECT_NEAR(glm::distance(Agent().destination(), NodePositionOf("Fork/R1")), 0.0f, 0.3f);
  // After 0.4 s the character is on its way to R1, about 9 units off, so the new choice has to
  // replace a walk already begun.
  Press(TapCode::LEFT);  // changed its mind before reaching R1
  EXPECT_EQ(player->m_NextNodePosition.Get(), NodeAt("Fork/L1"));
  ASSERT_TRUE(RunUntil([&] { return Reached("Fork/L1"); }));
  EXPECT_EQ(player->m_PlayerState, PlayerMovement::PlayerState::HIDEANDSEEK);
  Seconds(0.2f);  // the single trail to L2 replaces the two
  EXPECT_FALSE(player->m_ShadowAgent02->gameObject()->activeSelf());
}

TEST_F(PlayerOnLevel, AnAttackPointWaitsForTheSwitchThrownByATapOrAutomatically) {
  // Both ways of throwing the switch run through the same steps, each in a world of its own. The
  // setting is changed before Play builds that world, and the module's name differs so that the
  // second template gets its own path.
  for (bool automatic : {false, true}) {
    config.GameCalibration.AutoToggleWeapon = automatic;
    json children = json::array({Node("A1", 6), AttackNode("X", 12), Node("A2", 18)});
    Play({AddModule(Module(automatic ? "Auto" : "Tap", json::array({Variant({"A1", "X", "A2"})}), children))});
    WaitForSurface();
    const std::string x = std::string(automatic ? "Auto" : "Tap") + "/X";
    Press();
    ASSERT_TRUE(RunUntil([&] { return Reached(x); }, 20.0f)) << automatic;
    Release();
    // Measured in unscaled time, so a changed time scale would not stretch the 0.35 s expected
    // below.
    const float arrived = engine::Time::unscaledTime();
    EXPECT_EQ(player->m_PlayerState, PlayerMovement::PlayerState::HIDEANDATTACK) << automatic;
    if (!automatic) {
      // Well beyond the 0.35 s of the automatic throw, so a switch that went off by itself would
      // show here.
      Seconds(1.0f);
      EXPECT_FALSE(player->m_Switch) << "waits for the tap";
      Press();
      Release();
    }
    ASSERT_TRUE(RunUntil([&] { return player->m_Switch; }, 2.0f)) << automatic;
    if (automatic) {
      EXPECT_NEAR(engine::Time::unscaledTime() - arrived, 0.35f, 0.04f);
    }
    EXPECT_EQ(player->m_PlayerState, PlayerMovement::PlayerState::HIDEANDSEEK) << automatic;
    EXPECT_GE(player->m_Animator->TriggerCount("Toggle"), 1) << automatic;
    runtime.DestroyAllImmediate();
    // The manager went with everything else, so the fixture's pointer is cleared before the next
    // round builds a new one.
    gameManager = nullptr;
    Frame();
  }
}

TEST_F(PlayerOnLevel, AHidePointWithoutANextNodeCompletesTheLevelAndTheFinishWalkStopsNearTheLine) {
  Play({AddModule(StraightModule("M0", "A", 1, 6))});
  int completed = 0;
  gameManager->OnLevelCompleted.AddCallback(this, [&](int) { ++completed; });
  WaitForSurface();
  Press();
  // The single node has neither a successor nor a further module, so arriving there ends the
  // level.
  ASSERT_TRUE(RunUntil([&] { return completed == 1; }));
  EXPECT_EQ(gameManager->GameState(), GameState::GAMEOVER);
  const Vector3 finish = gameManager->LevelModifier()->m_FinishedLine->transform()->position();
  EXPECT_NEAR(glm::distance(player->m_FinishPos, finish), 0.0f, 1e-3f);
  ASSERT_TRUE(RunUntil([&] { return !player->IsMoving(); }, 30.0f));
  // A zero vector marks that no finish walk is under way; the target is cleared once the character
  // stops.
  EXPECT_EQ(player->m_FinishPos, Vector3(0, 0, 0));
  EXPECT_LT(glm::distance(PlayerPosition(), finish), 2.0f);
  EXPECT_FALSE(Agent().enabled());
}

TEST_F(PlayerOnLevel, DestroyingEveryGuardOfTheLevelCompletesItASecondLater) {
  // The guard stands at x 5, beside the path, and is named in the second list of the variant. That
  // is how the player comes to count it among its targets.
  json guard = {{"name", "G"}, {"template", "templates/guards/guard_sweeper.json"}};
  guard["transform"] = {{"position", {5, 0, 30}}};
  json children = json::array({Node("A1", 6), Node("A2", 12), guard});
  Play({AddModule(Module("M0", json::array({Variant({"A1", "A2"}, {"G"})}), children))});
  ASSERT_EQ(player->m_TargetGuards.size(), 1u);
  int completed = 0;
  gameManager->OnLevelCompleted.AddCallback(this, [&](int) { ++completed; });
  gameManager->GameStart();
  // The game manager is told directly and the guard object stays in the scene, so this covers the
  // response to the message and not the kill itself.
  gameManager->GuardDestroyed(gameManager->LevelModifier()->GetCurrentModule());
  // 0.9 s and then 0.2 s more bracket the one-second delay from both sides.
  Seconds(0.9f);
  EXPECT_EQ(completed, 0);
  Seconds(0.2f);
  EXPECT_EQ(completed, 1);
}

TEST_F(PlayerOnLevel, ACaughtPlayerStopsAndBouncesAndAfterAContinueStandsBeforeTheModule) {
  PlayTwoStraightModules();
  WaitForSurface();
  Press();
  // From the start at -10 to past -5 the character is walking but has not reached A1, so the catch
  // falls between nodes.
  ASSERT_TRUE(RunUntil([&] { return player->IsMoving() && PlayerPosition().z > -5.0f; }));
  gameManager->GameOver();
  Frame();
  EXPECT_FALSE(player->IsMoving());
  EXPECT_FALSE(Agent().enabled());
  EXPECT_EQ(player->m_RigidBody->constraints(), engine::RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(player->m_Animator->lastTrigger(), "Busted");
  EXPECT_TRUE(engine::Tween::IsTweening(player->m_Mesh.Get()));

  gameManager->LevelModifier()->LevelContinue();
  Frame();
  const float moduleZ = gameManager->LevelModifier()->GetCurrentModule()->transform()->position().z;
  // The module starts at z 0, which puts the character at -12.5, a little behind the level's own
  // start at -10.
  EXPECT_NEAR(PlayerPosition().z, moduleZ - 12.5f, 1e-3f);
  EXPECT_FALSE(engine::Tween::IsTweening(player->m_Mesh.Get()));
  WaitForSurface();
  // Standing in the right place is not enough: the surface must be ready again and a fresh press
  // must still lead to the first node.
  Press();
  ASSERT_TRUE(RunUntil([&] { return Reached("M0/A1"); }));
}
