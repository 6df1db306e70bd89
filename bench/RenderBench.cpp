// Drawing-model work done every frame: particle streams, a vision-cone mesh rebuilt from its rays,
// and world-to-screen points through the main camera.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

// One effect keeping about state.range(0) particles alive, advanced by one 60 Hz frame.
static void BM_ParticleStreamFrame(benchmark::State& state) {
  Runtime runtime;
  GameObject* go = GameObject::Create("Jet");
  // Kept inactive until the fields below are set, so the system becomes active with its full
  // configuration.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  // Twice the expected population: at 1000 particles a second living one second each, about 1000
  // are alive under a cap of 2000.
  ps->maxParticles = int(state.range(0)) * 2;
  ps->startLifetime = 1.0f;
  ps->rateOverTime = float(state.range(0));
  ps->gravityModifier = 0.5f;
  go->SetActive(true);
  // 120 steps are two seconds, twice the lifetime, so births and deaths balance before timing
  // starts.
  for (int i = 0; i < 120; ++i) runtime.Step(1.0f / 60.0f);
  for (auto _ : state) runtime.Step(1.0f / 60.0f);
  state.counters["particles"] = ps->particleCount();
  state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_ParticleStreamFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A vision cone of state.range(0) + 1 rays: clear, vertices, fan triangles, normals.
static void BM_ViewMeshRebuild(benchmark::State& state) {
  const int rays = int(state.range(0)) + 1;
  std::vector<Vector3> points;
  std::vector<int> fan;
  Mesh mesh("View Mesh");
  int frame = 0;
  for (auto _ : state) {
    // Clearing keeps the vectors' capacity, so later iterations refill them without allocating.
    points.clear();
    fan.clear();
    points.emplace_back(0, 0, 0);
    for (int i = 0; i < rays; ++i) {
      // Spreads the rays evenly over 90 degrees: argument 45 gives 46 rays 2 degrees apart. The
      // frame term turns the whole fan by 0 to 6 degrees, so consecutive rebuilds get different
      // vertices. The argument must be above 0, or the division is by zero.
      const float yaw = glm::radians(-45.0f + 90.0f * float(i) / float(rays - 1) + float(frame % 7));
      points.emplace_back(std::sin(yaw) * 6, 0, std::cos(yaw) * 6);
    }
    // Every triangle shares point 0, the apex: 46 rays make 47 points and 45 triangles.
    for (int k = 0; k + 2 < int(points.size()); ++k) fan.insert(fan.end(), {0, k + 1, k + 2});
    mesh.Clear();
    mesh.SetVertices(points);
    mesh.SetTriangles(fan);
    mesh.RecalculateNormals();
    benchmark::DoNotOptimize(mesh.normals().data());
    ++frame;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ViewMeshRebuild)->Arg(45)->Arg(180)->Unit(benchmark::kMicrosecond);

static void BM_WorldToScreenPoint(benchmark::State& state) {
  Runtime runtime;
  GameObject* go = GameObject::Create("Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition({0, 18, -21});
  go->transform()->SetEulerAngles({45, 0, 0});
  go->AddComponent<Camera>();
  float x = 0;
  for (auto _ : state) {
    x += 0.01f;
    // The main camera is looked up inside the loop, so that cost is part of the measured time.
    benchmark::DoNotOptimize(Camera::main()->WorldToScreenPoint(Vector3(x, 0, 4)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldToScreenPoint);
