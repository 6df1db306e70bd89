#pragma once
// A headless level for navigation tests: a 20 x 20 ground whose top is at y = 0, walls on the
// "Obstacle" layer, and a surface that builds from colliders at the game's cell size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace nav_test {

using namespace engine;

constexpr int kObstacleLayer = 10;
// Recast puts the mesh up to a couple of cell heights (0.1) above the real floor.
constexpr float kMeshHeightError = 0.21f;

// Distance across the floor, heights left out.
inline float Across(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavTest : public ::testing::Test {
 protected:
  NavTest() {
    Layers::Define(kObstacleLayer, "Obstacle");
    runtime.time().fixedDeltaTime = 0.02f;
    GameObject* s = GameObject::Create("Surface");
    surface = s->AddComponent<NavMeshSurface>();
    surface->walkableLayers = LayerMask(1u);
    surface->obstacleLayers = LayerMask(1u << kObstacleLayer);
  }

  GameObject* Block(const std::string& name, const Vector3& centre, const Vector3& size, int layer) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(centre);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  GameObject* Ground(float width = 20, float length = 20) {
    return Block("Ground", Vector3(0, -0.5f, 0), Vector3(width, 1, length), 0);
  }
  // A wall across z = 0 from x = -10 to x = 6, leaving a gap on the right (x 6..10).
  GameObject* WallWithGapRight() { return Block("Wall", Vector3(-2, 1, 0), Vector3(16, 2, 1), kObstacleLayer); }

  // The corners of a path across the wall, from z = -5 to z = 5.
  static std::vector<Vector3> CornersAcrossTheWall() {
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, path));
    return path.corners();
  }

  NavMeshAgent* Agent(const Vector3& at) {
    GameObject* o = GameObject::Create("Agent");
    o->transform()->SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }
  // Frames of 1/60 s until the agent stops (or the time runs out); returns the seconds taken.
  float RunUntilStopped(NavMeshAgent* agent, float maxSeconds = 20) {
    float t = 0;
    runtime.Step(1.0f / 60);
    t += 1.0f / 60;
    while (t < maxSeconds && glm::length(agent->velocity()) > 0) {
      runtime.Step(1.0f / 60);
      t += 1.0f / 60;
    }
    return t;
  }
  // Whether a straight walk between two points at knee height meets an obstacle.
  static bool Blocked(const Vector3& a, const Vector3& b) {
    const Vector3 lift(0, 0.5f, 0);
    return Physics::Raycast(a + lift, b - a, glm::distance(a, b), 1u << kObstacleLayer);
  }

  Runtime runtime;
  NavMeshSurface* surface = nullptr;
};

}  // namespace nav_test
