// Navigation-mesh build and path query on a level-sized scene: a 20 x 220 ground with 200 box
// obstacles, built at the surface's default cell size (the one the game uses).
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildCache.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

constexpr int kObstacleLayer = 10;

struct NavScene {
  Runtime runtime;
  NavMeshSurface* surface = nullptr;

  NavScene() {
    Layers::Define(kObstacleLayer, "Obstacle");
    auto add = [](const Vector3& centre, const Vector3& size, int layer) {
      GameObject* o = GameObject::Create("Box");
      o->SetLayer(layer);
      o->transform()->SetPosition(centre);
      o->AddComponent<BoxCollider>()->SetSize(size);
    };
    add(Vector3(0, -0.5f, 0), Vector3(20, 1, 220), 0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-9.0f, 9.0f), z(-105.0f, 105.0f), side(0.5f, 2.0f), tall(1.0f, 3.0f);
    for (int i = 0; i < 200; ++i) {
      const Vector3 size(side(rng), tall(rng), side(rng));
      add(Vector3(x(rng), size.y * 0.5f, z(rng)), size, kObstacleLayer);
    }
    surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
    surface->walkableLayers = LayerMask(1u);
    surface->obstacleLayers = LayerMask(1u << kObstacleLayer);
  }
};

// A level's first build: the cache of built meshes is emptied each time.
void BM_NavMeshBuildLevel(benchmark::State& state) {
  NavScene scene;
  for (auto _ : state) {
    NavMeshBuildCache::Shared().Clear();
    benchmark::DoNotOptimize(scene.surface->BuildNavMesh());
  }
  state.counters["cellSize"] = scene.surface->cellSize;
}
BENCHMARK(BM_NavMeshBuildLevel)->Unit(benchmark::kMillisecond);

// The same level loading again (a retry): its mesh comes from the cache.
void BM_NavMeshRebuildSameLevel(benchmark::State& state) {
  NavScene scene;
  scene.surface->BuildNavMesh();
  for (auto _ : state) benchmark::DoNotOptimize(scene.surface->BuildNavMesh());
}
BENCHMARK(BM_NavMeshRebuildSameLevel)->Unit(benchmark::kMillisecond);

void BM_FindPath(benchmark::State& state) {
  NavScene scene;
  scene.surface->BuildNavMesh();
  NavMeshPath path;
  for (auto _ : state) {
    NavMesh::CalculatePath(Vector3(0, 0, -108), Vector3(0, 0, 108), NavMesh::AllAreas, path);
    benchmark::DoNotOptimize(path.corners().data());
  }
  state.counters["corners"] = double(path.corners().size());
  state.counters["complete"] = path.status() == NavMeshPathStatus::PathComplete;
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

}  // namespace
