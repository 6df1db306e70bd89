// Walking and standing guards: routes, pauses, sweeps, speed draws and the kill.
#include <functional>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/player/GuardFactory.h"

using namespace testplayer;
using engine::Vector3;

using GuardPatrol = PlayerWorld;

// The direction of travel is not stored but follows from the pair of current and previous index.
// Coming from 1 to 2 of 4 means upwards, so 3 is next; at 3 there is nothing further, so the route
// turns back to 2.
TEST(PatrolRoute, NextWaypointGoesOnInTheSameDirectionAndTurnsBackAtTheEnds) {
  struct Case {
    int current, last, count, next;
  } cases[] = {
      {0, 1, 4, 1},  // level start: at waypoint 0, "coming from" 1, so onwards to 1
      {1, 0, 4, 2}, {2, 1, 4, 3},
      {3, 2, 4, 2},  // the far end turns back
      {2, 3, 4, 1}, {1, 2, 4, 0},
      {0, 1, 2, 1}, {1, 0, 2, 0},  // two waypoints shuttle
      {2, 2, 4, 2},  // standing still stays put
  };
  for (const Case& c : cases)
    EXPECT_EQ(PatrolMovement::NextNodeIndex(c.current, c.last, c.count), c.next)
        << c.current << " from " << c.last << " of " << c.count;
}

TEST_F(GuardPatrol, AWalkerWithTwoWaypointsShuttlesPausingTwoSecondsAtEachEnd) {
  Game();
  Walker w = MakeWalker({Vector3(0, 0, 0), Vector3(0, 0, 4)}, 2.0f);
  LoadLevel();
  // Arrives at waypoint 0 at once and pauses until 2 s, walks about 2 s, pauses 2 s, walks back
  // (each leg ends 0.1 short, where a waypoint counts as reached).
  struct Sample {
    // Seconds since the level was loaded and the expected z. At 2 units a second, one second of
    // walking after the first pause gives z 2 at 3.0 s. The far end is reached at 3.9 about 3.95 s
    // in, the pause lasts to 5.95 s, and 1.05 s of walking back gives 1.8 at 7.0 s.
    float at, z;
  } samples[] = {{1.5f, 0}, {3.0f, 2}, {4.5f, 3.9f}, {5.5f, 3.9f}, {7.0f, 1.8f}, {8.5f, 0.1f}, {9.5f, 0.1f}, {11.0f, 2.3f}};
  float now = 0;
  for (const Sample& s : samples) {
    // Seconds takes a duration, not a point in time, so the samples have to be listed in ascending
    // order.
    Seconds(s.at - now);
    now = s.at;
    EXPECT_NEAR(w.object->transform()->position().z, s.z, 0.2f) << "at " << s.at << " s";
  }
}

// The route has a corner: 2 units along z, then 2 along x. At 2 units a second each leg takes
// about a second, which puts the guard halfway down the first leg at 2.5 s and halfway down the
// second at 3.5 s.
TEST_F(GuardPatrol, AWalkerWalksAlongTheRowAndBackPausingOnlyAtTheEnds) {
  Game();
  Walker w = MakeWalker({Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(2, 0, 2)}, 2.0f);
  LoadLevel();
  Seconds(2.5f);  // pause at 0 until 2 s, then walking
  EXPECT_NEAR(w.object->transform()->position().z, 1.0f, 0.15f);
  Seconds(1.0f);  // passed waypoint 1 at 3 s without stopping
  EXPECT_NEAR(w.object->transform()->position().x, 1.0f, 0.15f);
  // The index names the waypoint being walked to, not the one last passed.
  EXPECT_EQ(w.patrol->m_NodeIndex, 2);
  Seconds(1.0f);  // at the far end since 4 s: pausing
  EXPECT_NEAR(w.object->transform()->position().x, 2.0f, 0.1f);
  // On arrival at the far end the index already points back to the middle waypoint, although the
  // pause is still running.
  EXPECT_EQ(w.patrol->m_NodeIndex, 1);
  // The break time is a moment on the game clock, so a value ahead of now means the pause has not
  // ended.
  EXPECT_GT(w.patrol->m_BreakTime, engine::Time::time());
}

TEST_F(GuardPatrol, AWalkerBouncesWhileWalkingAndStandsLevelAndUprightWhilePausing) {
  Game();
  Walker w = MakeWalker({Vector3(0, 0, 0), Vector3(0, 0, 4)}, 2.0f);
  LoadLevel();
  Seconds(1.0f);  // pausing
  EXPECT_FLOAT_EQ(w.mesh->transform()->localPosition().y, 0.0f);
  EXPECT_NEAR(engine::Angle(w.mesh->transform()->localRotation() * engine::Vec3::forward, engine::Vec3::forward), 0.0f, 0.01f);

  Seconds(1.5f);  // walking
  EXPECT_TRUE(engine::Tween::IsTweening(w.mesh));
  // Euler angles are read back as positive values, so a tilt of -10 degrees shows up as 350.
  const Vector3 tilt = w.mesh->transform()->localEulerAngles();
  EXPECT_NEAR(tilt.x, 350.0f, 0.01f);  // tilted forward by 10 degrees
  // The start values lie at the opposite ends of the range, so the first sample replaces them.
  // Twelve frames have to be enough to see the mesh both near the ground and near the top of its
  // hop.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 12; ++i) {
    Frame();
    const float y = w.mesh->transform()->localPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_LT(lowest, 0.15f);
  EXPECT_GT(highest, 0.35f);
  EXPECT_LE(highest, 0.5f);
}

TEST_F(GuardPatrol, GuardsStandStillUntilTheLevelIsLoadedAndMoveFromThenOnBeforeTheFirstTouch) {
  Game();
  Walker w = MakeWalker({Vector3(0, 0, 0), Vector3(0, 0, 4)}, 2.0f);
  Sweeper s = MakeSweeper(Vector3(5, 0, 0), 0, 10, 10, 90);
  // Longer than the two-second pause, so a walker that ignored the missing level would have set
  // off by now.
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(w.object->transform()->position().z, 0.0f);
  EXPECT_FLOAT_EQ(s.patrol->m_CurrentUnits, 0.0f);

  LoadLevel();
  // Loading alone leaves the game in its pregame state; the movement checked below happens without
  // GameStart.
  ASSERT_EQ(Game().GameState(), GameState::PREGAME);
  Seconds(1.0f);
  EXPECT_GT(w.object->transform()->position().z, 1.0f);  // its first pause began before the load
  // Speed 10 at six degrees a second per unit makes 60 degrees in one second, still short of the
  // 90 at which it flips.
  EXPECT_NEAR(s.patrol->m_CurrentUnits, 60.0f, 1.0f);
}

TEST_F(GuardPatrol, ASweeperTurnsByItsUnitThenBackAtSixDegreesPerSpeedUnit) {
  Game();
  Sweeper right = MakeSweeper(Vector3(0, 0, 0), 0, 10, 10, 90);
  Sweeper left = MakeSweeper(Vector3(5, 0, 0), 0, 10, 10, 90, PatrolRotation::Direction::TO_LEFT);
  LoadLevel();
  Seconds(1.0f);
  // DeltaAngle gives a signed difference, so the left turn reads as -60 and not as 300.
  EXPECT_NEAR(engine::DeltaAngle(0, right.object->transform()->eulerAngles().y), 60.0f, 1.0f);
  EXPECT_NEAR(engine::DeltaAngle(0, left.object->transform()->eulerAngles().y), -60.0f, 1.0f);
  Seconds(1.0f);  // flipped at about 1.5 s and 90 degrees
  EXPECT_EQ(right.patrol->StartDirection, PatrolRotation::Direction::TO_LEFT);
  // 90 degrees out by 1.5 s, then 30 back, lands on the same 60 as after the first second. The
  // flipped direction checked above is what tells the two moments apart.
  EXPECT_NEAR(engine::DeltaAngle(0, right.object->transform()->eulerAngles().y), 60.0f, 1.5f);
  Seconds(1.0f);  // back at its placed orientation and flipped again
  EXPECT_EQ(right.patrol->StartDirection, PatrolRotation::Direction::TO_RIGHT);
  EXPECT_NEAR(engine::DeltaAngle(0, right.object->transform()->eulerAngles().y), 0.0f, 2.0f);
}

TEST_F(GuardPatrol, ASweeperDrawsItsSpeedFromItsOwnBoundsOrTheConfiguredRange) {
  config.GameCalibration.MinRotationSpeed = 3;
  config.GameCalibration.MaxRotationSpeed = 7;
  Game();
  struct Case {
    int min, max;
    int expectLow, expectHighExclusive;
  } cases[] = {
      {0, 0, 3, 7},  // both 0: the configured range
      {0, 5, 0, 5},  // only the lower bound 0: it is used as it is
      {4, 4, 4, 5},  // equal bounds give that value
  };
  for (const Case& c : cases) {
    std::vector<Sweeper> sweepers;
    // Forty guards are needed because both ends of the range must turn up. With four equally
    // likely speeds, a given one is missed by all forty about once in 100,000 runs.
    for (int i = 0; i < 40; ++i) sweepers.push_back(MakeSweeper(Vector3(float(i), 0, 0), 0, c.min, c.max, 90));
    // One frame is enough for the speeds to be drawn, even with no level loaded.
    Frame();
    int lowest = 1000, highest = -1;
    for (const Sweeper& s : sweepers) {
      lowest = std::min(lowest, s.patrol->m_CurrentSpeed);
      highest = std::max(highest, s.patrol->m_CurrentSpeed);
    }
    EXPECT_EQ(lowest, c.expectLow) << c.min << ".." << c.max;
    // The upper bound is exclusive: a range of 3 to 7 yields 6 at most.
    EXPECT_EQ(highest, c.expectHighExclusive - 1) << c.min << ".." << c.max;
    for (const Sweeper& s : sweepers) engine::Destroy(s.object);
    Frame();
  }
}

// Both bounds are 0 and the calibration is left as the fixture sets it, unlike in the test above.
// With no turning, the 45 degrees that would cause a flip are not reached.
TEST_F(GuardPatrol, ASweeperWhoseSpeedIsZeroNeverTurnsNorFlips) {
  Game();
  Sweeper s = MakeSweeper(Vector3(0, 0, 0), 30, 0, 0, 45);
  LoadLevel();
  Seconds(5.0f);
  EXPECT_EQ(s.patrol->m_CurrentSpeed, 0);
  EXPECT_NEAR(s.object->transform()->eulerAngles().y, 30.0f, 0.01f);
  EXPECT_EQ(s.patrol->StartDirection, PatrolRotation::Direction::TO_RIGHT);
}

TEST_F(GuardPatrol, AKilledGuardLeavesTheGuardLayerStopsItsConeAndRunsTheCallbackOnce) {
  Game();
  struct Kind {
    const char* name;
    // Hands back the common base class and passes out object and cone, so one loop body can check
    // both kinds.
    std::function<Guard*(engine::GameObject*&, FieldOfView*&)> make;
  } kinds[] = {
      {"walker",
       [](engine::GameObject*& o, FieldOfView*& c) -> Guard* {
         Walker w = MakeWalker({Vector3(0, 0, 0), Vector3(0, 0, 4)}, 2.0f);
         o = w.object;
         c = w.cone;
         return w.patrol;
       }},
      {"sweeper",
       [](engine::GameObject*& o, FieldOfView*& c) -> Guard* {
         Sweeper s = MakeSweeper(Vector3(0, 0, 0), 0, 10, 10, 90);
         o = s.object;
         c = s.cone;
         return s.patrol;
       }},
  };
  for (const Kind& kind : kinds) {
    engine::GameObject* object = nullptr;
    FieldOfView* cone = nullptr;
    Guard* guard = kind.make(object, cone);
    engine::GameObject* player = PlayerBody(Vector3(0, 0, 3));
    LoadLevel();
    Frame();
    int calls = 0;
    // The count is checked right after the call with no frame in between, so the callback has to
    // run before DestroyGuard returns. It is checked again later to catch a second run.
    guard->DestroyGuard([&calls] { ++calls; });
    EXPECT_EQ(calls, 1) << kind.name;
    EXPECT_EQ(object->layer(), 0) << kind.name;
    EXPECT_FALSE(guard->enabled()) << kind.name;
    EXPECT_FALSE(guard->m_RigidBody->isKinematic()) << kind.name;
    EXPECT_TRUE(cone->m_Destroyed) << kind.name;
    EXPECT_EQ(cone->ViewAngle, 0.0f) << kind.name;

    // The player is 3 units ahead, well inside the default radius of 10, so a cone still at work
    // would end the game within the half second.
    StartLevel();
    Seconds(0.5f);  // the player stands right in front of it
    EXPECT_EQ(Game().GameState(), GameState::GAMESTARTED) << kind.name;
    EXPECT_EQ(cone->viewMesh->triangleCount(), 0) << kind.name;
    EXPECT_EQ(calls, 1) << kind.name;
    // Both kinds are built on the same spot, so the first guard and its player must be gone before
    // the second round.
    engine::Destroy(object);
    engine::Destroy(player);
    Frame();
  }
}
