// A steady frame of the drawing model allocates nothing once it is running: particle streams, a
// vision cone rebuilding its mesh and switching its shared material, animator triggers sent every
// frame, and world-to-screen lookups through the main camera. Counted by the test programs' counting operator new.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

TEST(SteadyFrame, DrawingModelWorkAllocatesNothing) {
  Runtime runtime;
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Camera>();
  auto* jet = GameObject::Create("Jet")->AddComponent<ParticleSystem>();
  jet->rateOverTime = 200;
  jet->startLifetime = 0.5f;
  jet->bursts = {ParticleBurst{0.5f, 30, 3, 0.1f}};

  GameObject* guard = GameObject::Create("Guard");
  auto* animator = guard->AddComponent<Animator>();
  auto* filter = guard->AddComponent<MeshFilter>();
  auto* renderer = guard->AddComponent<MeshRenderer>();
  std::shared_ptr<Mesh> viewMesh = Mesh::Create("View Mesh");
  filter->SetMesh(viewMesh);
  Material normal("NormalFOV"), caught("CaughtFOV");

  std::vector<Vector3> points;
  std::vector<int> fan;
  float sum = 0;
  auto frame = [&](int n) {
    // The cone: 46 rays, a fan of triangles, rebuilt from scratch.
    points.clear();
    fan.clear();
    points.emplace_back(0, 0, 0);
    for (int i = 0; i <= 45; ++i) {
      const float yaw = glm::radians(-45.0f + 2.0f * float(i) + float(n));
      points.emplace_back(std::sin(yaw) * 6, 0, std::cos(yaw) * 6);
    }
    for (int k = 0; k + 2 < int(points.size()); ++k) fan.insert(fan.end(), {0, k + 1, k + 2});
    viewMesh->Clear();
    viewMesh->SetVertices(points);
    viewMesh->SetTriangles(fan);
    viewMesh->RecalculateNormals();
    renderer->SetSharedMaterial(n % 50 == 49 ? &caught : &normal);
    animator->SetTrigger(n % 2 ? "Move" : "Stop");
    sum += Camera::main()->WorldToScreenPoint(guard->transform()->position()).x;
    runtime.Step(1.0f / 60.0f);
  };
  for (int n = 0; n < 120; ++n) frame(n);  // two cycles of the jet: every buffer has its size
  const long before = testsupport::Allocations();
  for (int n = 0; n < 300; ++n) frame(n);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_GT(jet->particleCount(), 50);
  EXPECT_EQ(viewMesh->triangleCount(), 45);
  EXPECT_GT(sum, 0);
}
