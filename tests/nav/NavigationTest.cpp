#include <cmath>

#include "engine/nav/NavMeshBuildCache.h"
#include "tests/nav/NavFixture.h"

namespace nav_test {
namespace {

using Navigation = NavTest;

TEST_F(Navigation, APathGoesAroundAWallThroughItsGapAndKeepsTheAgentRadiusFromIt) {
  Ground();
  WallWithGapRight();
  ASSERT_TRUE(surface->BuildNavMesh()) << surface->lastError();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  const auto& c = path.corners();
  ASSERT_GE(c.size(), 3u);
  EXPECT_NEAR(Across(c.front(), Vector3(0, 0, -5)), 0.0f, 1e-3f);
  EXPECT_NEAR(Across(c.back(), Vector3(0, 0, 5)), 0.0f, 1e-3f);
  for (size_t i = 1; i < c.size(); ++i) EXPECT_FALSE(Blocked(c[i - 1], c[i])) << "segment " << i;
  // Round the wall's end at x = 6, and no closer to it than the agent radius (0.5).
  float widest = 0;
  for (const Vector3& p : c) widest = std::max(widest, p.x);
  EXPECT_GT(widest, 6.4f);
  EXPECT_LT(widest, 7.2f);
  EXPECT_GT(path.Length(), 2 * std::hypot(6.5f, 5.0f) - 0.5f);
}

TEST_F(Navigation, AnAgentArrivesWithinItsStoppingDistanceFacingItsWay) {
  Ground();
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(-5, 0, -5));
  agent->SetStoppingDistance(1.0f);
  agent->SetSpeed(3.5f);
  ASSERT_TRUE(agent->SetDestination(Vector3(3, 0, 1)));
  EXPECT_TRUE(agent->hasPath());
  float fastest = 0;
  float seconds = 0;
  while (seconds < 20) {
    runtime.Step(1.0f / 60);
    seconds += 1.0f / 60;
    fastest = std::max(fastest, glm::length(agent->velocity()));
    if (seconds > 0.1f && glm::length(agent->velocity()) == 0) break;
  }
  const Vector3 at = agent->transform()->position();
  EXPECT_NEAR(Across(at, Vector3(3, 0, 1)), 1.0f, 0.05f);
  EXPECT_NEAR(at.y, 0.0f, kMeshHeightError);
  EXPECT_LE(fastest, 3.5f + 1e-3f);
  EXPECT_GT(fastest, 3.4f);
  EXPECT_LT(seconds, 10.0f / 3.5f + 1.5f);  // 10 units at 3.5 with speeding up and braking
  // Facing (8, 6) turned to a yaw: atan2(x, z).
  EXPECT_NEAR(agent->transform()->eulerAngles().y, glm::degrees(std::atan2(8.0f, 6.0f)), 1.0f);
  EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.05f);
}

// Braking starts where the firmer of acceleration and deceleration can just stop the agent, so a
// gently starting walker still comes to rest in a short way; speeding up is left as it was.
struct Braking {
  float acceleration, deceleration, brakesAt;  // brakesAt: speed²/(2 × the firmer rate)
};
class AgentBraking : public NavTest, public ::testing::WithParamInterface<Braking> {};

TEST_P(AgentBraking, BrakesAtTheFirmerRateAndStopsAtItsStoppingDistance) {
  const Braking c = GetParam();
  Ground();
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(0, 0, -8));
  agent->SetSpeed(3.5f);
  agent->SetAcceleration(c.acceleration);
  agent->SetDeceleration(c.deceleration);
  agent->SetStoppingDistance(0.5f);
  const Vector3 goal(0, 0, 6);
  ASSERT_TRUE(agent->SetDestination(goal));
  float fullSpeedAfter = -1, brakedAt = -1, seconds = 0;
  while (seconds < 10) {
    const float before = Across(agent->transform()->position(), goal) - 0.5f;  // to the stop
    runtime.Step(1.0f / 60);
    seconds += 1.0f / 60;
    const float speed = glm::length(agent->velocity());
    if (fullSpeedAfter < 0 && speed > 3.5f - 1e-3f) fullSpeedAfter = seconds;
    if (fullSpeedAfter >= 0 && brakedAt < 0 && speed < 3.5f - 1e-3f) brakedAt = before;
    if (seconds > 0.1f && speed == 0) break;
  }
  EXPECT_NEAR(fullSpeedAfter, 3.5f / c.acceleration, 0.04f);
  EXPECT_NEAR(brakedAt, c.brakesAt, 0.07f);
  EXPECT_NEAR(Across(agent->transform()->position(), goal), 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentBraking,
                         ::testing::Values(Braking{8, 0, 3.5f * 3.5f / 16},     // brakes as it speeds up
                                           Braking{8, 24, 3.5f * 3.5f / 48},    // firmer braking: later, shorter
                                           Braking{8, 4, 3.5f * 3.5f / 16},     // a softer one is not used
                                           Braking{128, 24, 3.5f * 3.5f / 256}  // nor one below a sprint's
                                           ));

TEST_F(Navigation, SetDestinationIsRefusedOffTheMeshAndChangesNothing) {
  Ground();
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(0, 0, 0));
  EXPECT_FALSE(agent->SetDestination(Vector3(40, 0, 40)));  // target far from any mesh
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination(Vector3(0, 8, 0)));  // far above the floor
  ASSERT_TRUE(agent->SetDestination(Vector3(5, 0, 0)));
  EXPECT_FALSE(agent->SetDestination(Vector3(40, 0, 40)));
  EXPECT_TRUE(agent->hasPath());  // the old path stays
  EXPECT_NEAR(agent->destination().x, 5.0f, 1e-4f);
  NavMeshAgent* stray = Agent(Vector3(50, 0, 0));  // the agent itself is off the mesh
  EXPECT_FALSE(stray->isOnNavMesh());
  EXPECT_FALSE(stray->SetDestination(Vector3(0, 0, 0)));
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->SetDestination(Vector3(1, 0, 1)));
}

TEST_F(Navigation, ADestinationJustOffTheMeshIsTakenAtTheNearestPointOfIt) {
  Ground();
  GameObject* crate = Block("Crate", Vector3(4, 1, 0), Vector3(2, 2, 2), kObstacleLayer);
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(-4, 0, 0));
  ASSERT_TRUE(agent->SetDestination(crate->transform()->position()));  // inside the crate
  RunUntilStopped(agent);
  const Vector3 at = agent->transform()->position();
  EXPECT_NEAR(at.x, 4 - 1 - 0.5f, 0.25f);  // at the crate's face, an agent radius away
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(4, 0, 0), hit, 1.0f));
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(4, 0, 0), hit, 2.0f));
}

TEST_F(Navigation, ARebuildAfterAnObstacleMovedReroutesPathsAndWalkingAgents) {
  Ground();
  GameObject* wall = WallWithGapRight();
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(0, 0, -6));
  ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 6)));
  runtime.Step(1.0f / 60);
  NavMeshPath before;
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, before));
  // The wall slides right: the gap is now on the left (x -10..-6).
  wall->transform()->SetPosition(Vector3(2, 1, 0));
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_FALSE(agent->SetPath(before));  // made on the old mesh
  NavMeshPath after;
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, after));
  float leftmost = 0;
  for (const Vector3& p : after.corners()) leftmost = std::min(leftmost, p.x);
  EXPECT_LT(leftmost, -6.4f);
  RunUntilStopped(agent);
  EXPECT_NEAR(Across(agent->transform()->position(), Vector3(0, 0, 6)), 0.0f, 0.05f);
}

// A level built again with the same geometry takes its mesh from the cache, path for path; moving
// a wall is a new input and builds afresh, and moving it back finds the first mesh again.
TEST_F(Navigation, RebuildingTheSameLevelReusesItsMeshAndAnyChangeBuildsAnew) {
  NavMeshBuildCache& cache = NavMeshBuildCache::Shared();
  cache.Clear();
  Ground();
  GameObject* wall = WallWithGapRight();
  const auto corners = CornersAcrossTheWall;
  const size_t builds = cache.builds(), hits = cache.hits();
  ASSERT_TRUE(surface->BuildNavMesh());
  const auto first = corners();
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_EQ(corners(), first);
  EXPECT_EQ(cache.builds() - builds, 1u);
  EXPECT_EQ(cache.hits() - hits, 1u);
  wall->transform()->SetPosition(Vector3(2, 1, 0));
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_NE(corners(), first);
  EXPECT_EQ(cache.builds() - builds, 2u);
  wall->transform()->SetPosition(Vector3(-2, 1, 0));
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_EQ(corners(), first);
  EXPECT_EQ(cache.hits() - hits, 2u);
}

TEST_F(Navigation, ADisabledAgentDoesNothingAndStartsFromItsObjectWhenEnabled) {
  Ground();
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(0, 0, -8));
  ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 8)));
  runtime.Advance(0.5f);
  agent->SetEnabled(false);
  const Vector3 held = agent->transform()->position();
  runtime.Advance(1.0f);
  EXPECT_EQ(agent->transform()->position(), held);
  EXPECT_FALSE(agent->hasPath());
  agent->transform()->SetPosition(Vector3(5, 0, 0));
  agent->SetEnabled(true);
  ASSERT_TRUE(agent->SetDestination(Vector3(5, 0, 4)));
  RunUntilStopped(agent);
  EXPECT_NEAR(Across(agent->transform()->position(), Vector3(5, 0, 4)), 0.0f, 0.05f);
}

TEST_F(Navigation, APathComputedAheadIsWalkedWithSetPath) {
  Ground();
  WallWithGapRight();
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
  NavMeshPath path;
  ASSERT_TRUE(agent->CalculatePath(Vector3(0, 0, 5), path));
  EXPECT_FALSE(agent->hasPath());  // planning alone does not move it
  ASSERT_TRUE(agent->SetPath(path));
  NavMeshPath invalid;
  EXPECT_FALSE(agent->SetPath(invalid));
  RunUntilStopped(agent);
  EXPECT_NEAR(Across(agent->transform()->position(), Vector3(0, 0, 5)), 0.0f, 0.05f);
}

TEST_F(Navigation, AnUnreachableTargetGivesAPartialPathToTheClosestReachablePoint) {
  Ground();
  Block("Moat", Vector3(0, 1, 4), Vector3(20, 2, 1), kObstacleLayer);  // cuts the far end off
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
  ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 8)));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  RunUntilStopped(agent);
  EXPECT_NEAR(agent->transform()->position().z, 4 - 0.5f - 0.5f, 0.25f);
}

TEST_F(Navigation, LowBoxesBecomeStepsAndHighOnesAreCutOut) {
  Ground();
  Block("Step", Vector3(-4, 0.15f, 0), Vector3(2, 0.3f, 2), kObstacleLayer);  // under the 0.4 climb
  Block("Crate", Vector3(4, 0.5f, 0), Vector3(2, 1, 2), kObstacleLayer);
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(-4, 0.3f, 0), hit, 0.3f));
  EXPECT_NEAR(hit.position.y, 0.3f, kMeshHeightError);
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(4, 1, 0), hit, 1.2f));
}

TEST_F(Navigation, BuildingWithoutWalkableGeometryFailsAndLeavesNoMesh) {
  Block("Wall", Vector3(0, 1, 0), Vector3(4, 2, 1), kObstacleLayer);
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_FALSE(surface->HasData());
  EXPECT_FALSE(surface->lastError().empty());
  NavMeshAgent* agent = Agent(Vector3(0, 0, -3));
  EXPECT_FALSE(agent->SetDestination(Vector3(0, 0, 3)));
  // The ground appears and the surface is rebuilt: the enabled agent finds its place on its own.
  Ground();
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(agent->SetDestination(Vector3(0, 0, -6)));
}

}  // namespace
}  // namespace nav_test
