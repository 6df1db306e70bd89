// A frame of physics work the game repeats (bodies moving and resting, a character walking in and
// out of trigger volumes, ray fans and sphere overlaps) allocates nothing once warmed up. Counted
// by replacing the global operator new of this test program.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

struct Counter : Behaviour {
  int calls = 0;
  void OnTriggerEnter(Collider&) override { ++calls; }
  void OnTriggerStay(Collider&) override { ++calls; }
  void OnTriggerExit(Collider&) override { ++calls; }
};

using SteadyFrame = PhysicsTest;

TEST_F(SteadyFrame, APhysicsFrameOfTheGameAllocatesNothing) {
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 60));
  for (int i = 0; i < 20; ++i) Box("Wall", Vector3(float(i % 5) * 3 - 6, 1, float(i / 5) * 6 - 9), Vector3(1, 2, 1), kObstacleLayer);
  for (int i = 0; i < 6; ++i) Sphere("Node", Vector3(0, 1, float(i) * 4 - 10), 1.2f, 0, true)->AddComponent<Counter>();
  GameObject* player = Walker("Player", Vector3(0, 1, -12));
  auto* counter = player->AddComponent<Counter>();
  for (int i = 0; i < 4; ++i) {
    GameObject* crate = Box("Crate", Vector3(float(i) * 2 - 3, 3 + float(i), 5), Vector3(1, 1, 1));
    crate->AddComponent<Rigidbody>();
  }
  std::vector<Collider*> seen;
  RaycastHit hit;
  auto frame = [&](int n) {
    // The walker goes back and forth through the nodes; a guard's cone casts 46 rays.
    const float z = -12 + 24 * (0.5f - 0.5f * std::cos(float(n) * 0.02f));
    player->transform()->SetPosition(Vector3(0, 1, z));
    Physics::OverlapSphereNonAlloc(Vector3(0, 1, 0), 8, seen, 1u << kPlayerLayer);
    for (int r = 0; r <= 45; ++r) {
      const float a = glm::radians(float(r) * 2 - 45);
      Physics::Raycast(Vector3(0, 1, 0), Vector3(std::sin(a), 0, std::cos(a)), hit, 8, 1u << kObstacleLayer);
    }
    runtime.Step(1.0f / 60.0f);
  };
  for (int n = 0; n < 400; ++n) frame(n);
  const long before = testsupport::Allocations();
  const int callsBefore = counter->calls;
  for (int n = 400; n < 800; ++n) frame(n);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_GT(counter->calls, callsBefore);  // the frames did reach the trigger volumes
}

// The first time anything leaves a trigger in a run: the room for exits is made while the pair
// is inside, not at the exit itself.
TEST_F(SteadyFrame, TheFirstExitOfARunAllocatesNothing) {
  Sphere("Node", Vector3(0, 1, 0), 1.2f, 0, true)->AddComponent<Counter>();
  GameObject* player = Walker("Player", Vector3(0, 1, 0));
  // Walks in and about inside, so every buffer but the exits' has seen the pair.
  for (int i = 0; i < 10; ++i) {
    player->transform()->SetPosition(Vector3(0, 1, float(i % 2) * 0.5f));
    runtime.Step(1.0f / 60.0f);
  }
  player->transform()->SetPosition(Vector3(0, 1, 0.3f));
  const long before = testsupport::Allocations();
  player->transform()->SetPosition(Vector3(0, 1, 2.5f));
  runtime.Step(1.0f / 60.0f);  // leaves
  EXPECT_EQ(testsupport::Allocations() - before, 0);
}

}  // namespace
}  // namespace physics_test
