#include <algorithm>

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class Triggers : public PhysicsTest {
 protected:
  // Moves `mover` to each z in turn, one fixed step per position, and returns what the log got in
  // each step (lines of a step sorted, so that the order of the two sides does not matter).
  std::vector<std::string> Walk(GameObject* mover, const std::vector<float>& zs) {
    std::vector<std::string> steps;
    for (float z : zs) {
      log.clear();
      Vector3 p = mover->transform()->position();
      mover->transform()->SetPosition(Vector3(p.x, p.y, z));
      Step();
      std::sort(log.begin(), log.end());
      std::string line;
      for (const auto& l : log) line += (line.empty() ? "" : "; ") + l;
      steps.push_back(line);
    }
    return steps;
  }
};

struct Crossing {
  const char* name;
  bool sphere;
};

class TriggerCrossing : public Triggers, public ::testing::WithParamInterface<Crossing> {};

// The walker's capsule has radius 0.5; the box is 2 deep, the sphere has radius 1, so both are
// overlapped while |z| < 1.5. Touching at exactly 1.5 is not an overlap.
TEST_P(TriggerCrossing, CapsuleCrossingEntersOnceStaysWhileInsideAndExitsWhenItLeaves) {
  GameObject* gate = GetParam().sphere ? Sphere("Gate", Vector3(0, 1, 0), 1.0f, kObstacleLayer, true)
                                       : Box("Gate", Vector3(0, 1, 0), Vector3(2, 2, 2), kObstacleLayer, true);
  Listen(gate);
  GameObject* player = Walker("Player", Vector3(0, 1, -3));
  const auto steps = Walk(player, {-2.5f, -2.0f, -1.0f, -0.5f, 0.0f, 1.0f, 1.5f, 2.5f, 3.0f});
  EXPECT_EQ(steps, (std::vector<std::string>{"", "", "Enter Gate <- Player", "Stay Gate <- Player",
                                              "Stay Gate <- Player", "Stay Gate <- Player", "Exit Gate <- Player",
                                              "", ""}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerCrossing,
                         ::testing::Values(Crossing{"Box", false}, Crossing{"Sphere", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, BothSidesHearTheCallAndABodyOnAParentHearsItForItsChildCollider) {
  GameObject* gate = Box("Gate", Vector3(0, 1, 0), Vector3(2, 2, 2), kObstacleLayer, true);
  Listen(gate);
  GameObject* body = GameObject::Create("Body");
  body->SetLayer(kPlayerLayer);
  body->transform()->SetPosition(Vector3(0, 0, -5));
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Listen(body);
  GameObject* feet = GameObject::Create("Feet", body->transform());
  feet->SetLayer(kPlayerLayer);
  feet->transform()->SetLocalPosition(Vector3(0, 1, 0));
  feet->AddComponent<SphereCollider>();
  Listen(feet);
  const auto steps = Walk(body, {0.0f});
  EXPECT_EQ(steps[0], "Enter Body <- Gate; Enter Feet <- Gate; Enter Gate <- Feet");
}

TEST_F(Triggers, OnlyPairsWithABodyAndCollidingLayersReport) {
  GameObject* gate = Box("Gate", Vector3(0, 1, 0), Vector3(2, 2, 2), kObstacleLayer, true);
  Listen(gate);
  Box("Wall", Vector3(0, 1, 0.5f), Vector3(1, 1, 1), kObstacleLayer);  // static: never reports
  GameObject* guard = Walker("Guard", Vector3(0, 1, -3), kGuardLayer);
  Physics::IgnoreLayerCollision(kGuardLayer, kObstacleLayer, true);
  const auto ignored = Walk(guard, {0.0f});
  Physics::IgnoreLayerCollision(kGuardLayer, kObstacleLayer, false);
  EXPECT_EQ(ignored[0], "");
  const auto allowed = Walk(guard, {0.1f});
  EXPECT_EQ(allowed[0], "Enter Gate <- Guard");
}

TEST_F(Triggers, ALayerChangeInsideEndsTheOverlapWithAnExit) {
  GameObject* gate = Box("Gate", Vector3(0, 1, 0), Vector3(2, 2, 2), kObstacleLayer, true);
  Listen(gate);
  GameObject* guard = Walker("Guard", Vector3(0, 1, 0), kGuardLayer);
  Step();
  Physics::IgnoreLayerCollision(kGuardLayer, kObstacleLayer, true);
  const auto steps = Walk(guard, {0.0f, 0.0f});
  Physics::IgnoreLayerCollision(kGuardLayer, kObstacleLayer, false);
  EXPECT_EQ(steps, (std::vector<std::string>{"Exit Gate <- Guard", ""}));
}

TEST_F(Triggers, DisablingAColliderEndsItsOverlapsSilentlyAndSwitchingItOnInsideEntersAgain) {
  GameObject* gate = Box("Gate", Vector3(0, 1, 0), Vector3(2, 2, 2), kObstacleLayer, true);
  Listen(gate);
  GameObject* player = Walker("Player", Vector3(0, 1, 0));
  Listen(player);
  Step();
  auto* trigger = gate->GetComponent<BoxCollider>();
  trigger->SetEnabled(false);
  EXPECT_EQ(Walk(player, {0.0f, 0.0f}), (std::vector<std::string>{"", ""}));
  trigger->SetEnabled(true);
  EXPECT_EQ(Walk(player, {0.0f})[0], "Enter Gate <- Player; Enter Player <- Gate");
  player->SetActive(false);
  EXPECT_EQ(Walk(player, {0.0f})[0], "");
}

struct SelfDestroyer : Behaviour {
  int enters = 0;
  void OnTriggerEnter(Collider&) override {
    ++enters;
    Destroy(gameObject());
    gameObject()->GetComponent<Collider>()->SetEnabled(false);  // and switched off at once, twice over
  }
};

TEST_F(Triggers, ACallbackThatDestroysItsOwnObjectEndsThePairWithoutFurtherCalls) {
  GameObject* pickup = Sphere("Pickup", Vector3(0, 1, 0), 0.5f, kObstacleLayer, true);
  Ref<SelfDestroyer> destroyer = pickup->AddComponent<SelfDestroyer>();
  Listen(pickup);
  GameObject* player = Walker("Player", Vector3(0, 1, -3));
  Listen(player);
  const auto steps = Walk(player, {0.0f, 0.0f, 3.0f});
  EXPECT_EQ(steps, (std::vector<std::string>{"Enter Pickup <- Player; Enter Player <- Pickup", "", ""}));
  EXPECT_FALSE(destroyer);
  EXPECT_EQ(PhysicsWorld::Current().TriggerPairCount(), 0u);
}

TEST_F(Triggers, GrowingATriggerAtRunTimeReachesWhatItNowCovers) {
  GameObject* reach = GameObject::Create("Reach");
  reach->SetLayer(kObstacleLayer);
  auto* capsule = reach->AddComponent<CapsuleCollider>();
  capsule->SetIsTrigger(true);
  capsule->SetRadius(1.0f);
  Listen(reach);
  GameObject* guard = Walker("Guard", Vector3(4, 1, 0), kGuardLayer);
  EXPECT_EQ(Walk(guard, {0.0f})[0], "");
  capsule->SetRadius(4.0f);
  EXPECT_EQ(Walk(guard, {0.0f})[0], "Enter Reach <- Guard");
  capsule->SetRadius(1.0f);
  EXPECT_EQ(Walk(guard, {0.0f})[0], "Exit Reach <- Guard");
}

// Nothing moves between these steps: the overlap answers of a step before must not hide a change of
// size or a trigger flag turned off. The walker stands off the sphere's diagonal, where their boxes
// overlap at either size and only the shapes tell.
TEST_F(Triggers, AWalkerStandingStillStaysUntilTheVolumeShrinksAwayOrStopsBeingATrigger) {
  GameObject* zone = Sphere("Zone", Vector3(0, 1, 0), 1.5f, kObstacleLayer, true);
  Listen(zone);
  Walker("Guard", Vector3(1.2f, 1, 1.2f), kGuardLayer);  // 1.70 from the centre, radius 0.5
  auto stepLog = [&] {
    log.clear();
    Step();
    std::sort(log.begin(), log.end());
    std::string line;
    for (const auto& l : log) line += (line.empty() ? "" : "; ") + l;
    return line;
  };
  EXPECT_EQ(stepLog(), "Enter Zone <- Guard");
  EXPECT_EQ(stepLog(), "Stay Zone <- Guard");
  EXPECT_EQ(stepLog(), "Stay Zone <- Guard");
  zone->GetComponent<SphereCollider>()->SetRadius(1.0f);
  EXPECT_EQ(stepLog(), "Exit Zone <- Guard");
  EXPECT_EQ(stepLog(), "");
  zone->GetComponent<SphereCollider>()->SetRadius(1.5f);
  EXPECT_EQ(stepLog(), "Enter Zone <- Guard");
  zone->GetComponent<SphereCollider>()->SetIsTrigger(false);
  EXPECT_EQ(stepLog(), "Exit Zone <- Guard");
}

TEST_F(Triggers, TwoTriggersOnBodiesReportTheirPairOnce) {
  GameObject* a = Sphere("A", Vector3(0, 0, 0), 1.0f, 0, true);
  a->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Listen(a);
  GameObject* b = Sphere("B", Vector3(0, 0, 1.5f), 1.0f, 0, true);
  Listen(b);
  Step();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"Enter A <- B", "Enter B <- A"}));
}

// Which overlapping pairs report, by what each side is: a trigger or not, on a body (moving) or
// fixed. Each pair reports once, to both sides.
TEST_F(Triggers, EachKindOfPairReportsOnceOrNeverByWhatItsSidesAre) {
  struct Side {
    bool trigger, moving;
  };
  struct Case {
    const char* name;
    Side a, b;
    bool reports;
  };
  const Case cases[] = {
      {"fixed trigger, moving collider", {true, false}, {false, true}, true},
      {"moving trigger, fixed collider", {true, true}, {false, false}, true},
      {"moving trigger, moving collider", {true, true}, {false, true}, true},
      {"two moving triggers", {true, true}, {true, true}, true},
      {"fixed trigger, moving trigger", {true, false}, {true, true}, true},
      {"two fixed triggers", {true, false}, {true, false}, false},
      {"fixed trigger, fixed collider", {true, false}, {false, false}, false},
      {"two moving colliders", {false, true}, {false, true}, false},
  };
  for (const Case& k : cases) {
    for (bool swapped : {false, true}) {  // registered in either order
      log.clear();
      const Side first = swapped ? k.b : k.a, second = swapped ? k.a : k.b;
      GameObject* x = Sphere("X", Vector3(0, 0, 0), 1.0f, 0, first.trigger);
      GameObject* y = Sphere("Y", Vector3(0, 0, 1.5f), 1.0f, 0, second.trigger);
      for (auto [o, side] : {std::pair{x, first}, std::pair{y, second}}) {
        if (side.moving) o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Listen(o);
      }
      Step();
      std::sort(log.begin(), log.end());
      const std::vector<std::string> expected =
          k.reports ? std::vector<std::string>{"Enter X <- Y", "Enter Y <- X"} : std::vector<std::string>{};
      EXPECT_EQ(log, expected) << k.name << (swapped ? ", registered the other way round" : "");
      Destroy(x);
      Destroy(y);
      Step();
    }
  }
}

TEST_F(Triggers, PartsOfOneBodyNeverReportToEachOther) {
  GameObject* body = GameObject::Create("Body");
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  for (const char* name : {"Left", "Right"}) {
    GameObject* part = GameObject::Create(name, body->transform());
    part->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Listen(part);
  }
  Step(2);
  EXPECT_TRUE(log.empty());
}

// On entering, switches the other side off and puts a new volume where it stands.
struct Meddler : Behaviour {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override {
    other.SetEnabled(false);
    GameObject* fresh = GameObject::Create("Fresh");
    fresh->transform()->SetPosition(other.transform()->position());
    fresh->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* l = fresh->AddComponent<TriggerLog>();
    l->log = log;
  }
};

TEST_F(Triggers, CallbacksMaySwitchOffTheOtherSideAndAddVolumesMidStep) {
  GameObject* gate = Box("Gate", Vector3(0, 1, 0), Vector3(2, 2, 2), kObstacleLayer, true);
  gate->AddComponent<Meddler>()->log = &log;
  Listen(gate);
  GameObject* player = Walker("Player", Vector3(0, 1, 0));
  GameObject* friendBody = Walker("Friend", Vector3(0.5f, 1, 0));
  Listen(player);
  Listen(friendBody);
  Step();  // both enter; each is switched off by the gate as it enters
  EXPECT_EQ(std::count(log.begin(), log.end(), "Enter Gate <- Player"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Enter Gate <- Friend"), 1);
  log.clear();
  player->GetComponent<Collider>()->SetEnabled(true);
  Step();  // the player meets the gate anew, and the two volumes made for the two bodies
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"Enter Fresh <- Player", "Enter Fresh <- Player", "Enter Gate <- Player",
                                            "Enter Player <- Fresh", "Enter Player <- Fresh", "Enter Player <- Gate"}));
}

// A dynamic body that falls into a trigger is reported at the step in which it got there.
TEST_F(Triggers, ADynamicBodyFallingIntoAVolumeEntersIt) {
  GameObject* hole = Box("Hole", Vector3(0, -1, 0), Vector3(4, 1, 4), kObstacleLayer, true);
  Listen(hole);
  GameObject* crate = Box("Crate", Vector3(0, 1, 0), Vector3(1, 1, 1));
  crate->AddComponent<Rigidbody>();
  int stepsToEnter = 0;
  while (log.empty() && stepsToEnter < 100) {
    Step();
    ++stepsToEnter;
  }
  ASSERT_EQ(log, (std::vector<std::string>{"Enter Hole <- Crate"}));
  // Its bottom (y - 0.5) first reaches below the volume's top (-0.5) after falling 1 unit: t = 0.45 s.
  EXPECT_NEAR(stepsToEnter, 23, 2);
}

}  // namespace
}  // namespace physics_test
