// Agents walking their paths allocate nothing per frame once their paths exist; planning a new
// path into a path object that has held one before allocates nothing either. Counted by replacing
// the global operator new of this test program.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"
#include "tests/nav/NavFixture.h"

namespace nav_test {
namespace {

using SteadyFrame = NavTest;

TEST_F(SteadyFrame, WalkingAgentsAndRepeatedPlanningAllocateNothing) {
  Ground();
  WallWithGapRight();
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* walker = Agent(Vector3(0, 0, -8));
  NavMeshAgent* shadow = Agent(Vector3(0, 0, -8));
  NavMeshPath trail;
  auto leg = [&](float z) {
    walker->SetDestination(Vector3(0, 0, z));
    shadow->CalculatePath(Vector3(0, 0, z), trail);
    shadow->SetPath(trail);
    for (int i = 0; i < 240; ++i) runtime.Step(1.0f / 60.0f);
  };
  leg(8);
  leg(-8);
  const long before = testsupport::Allocations();
  leg(8);
  leg(-8);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_NEAR(Across(walker->transform()->position(), Vector3(0, 0, -8)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace nav_test
