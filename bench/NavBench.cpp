// Navigation-mesh build and path query on a level-sized scene: a 20 x 220 ground with 200 box
// obstacles, built at the surface's default cell size (the one the game uses).
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavMeshBuildCache.h"
#include "engine/nav/NavMeshData.h"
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

namespace {

// The shipped levels' meshes as the build bakes them (navmesh/levels.navbake, in level order).
const std::vector<NavMeshBakeEntry>& ShippedBake() {
  static const std::vector<NavMeshBakeEntry> bake = [] {
    std::vector<NavMeshBakeEntry> entries;
    std::string error;
    NavMeshBakeFile::Read(NavMeshBakeFile::BuiltPath(), entries, error);
    return entries;
  }();
  return bake;
}

// Corners of a path along the level's floor, from near its back to near its far end.
void CountCorners(benchmark::State& state, NavMeshData& mesh, const NavMeshBuildInput& input) {
  const NavMeshBuildInput::Box& floor = input.floors.front();
  const float top = floor.center.y + floor.halfExtents.y, reach = floor.halfExtents.z - 2;
  const Vector3 from(floor.center.x, top, floor.center.z - reach), to(floor.center.x, top, floor.center.z + reach);
  const Vector3 extents(2.0f);
  dtPolyRef start = 0;
  Vector3 onMesh;
  NavMeshPath path;
  const bool found = mesh.FindNearest(from, extents, start, onMesh) && mesh.FindPath(start, onMesh, to, extents, path);
  state.counters["corners"] = found ? double(path.corners().size()) : -1;
  state.counters["complete"] = path.status() == NavMeshPathStatus::PathComplete;
}

// A shipped level's first mesh, the level's mesh in the bake's order (level order), with the bake
// in use (baked:1, loaded from it) or not (baked:0, a Recast build, as before the bake).
void BM_NavMeshShippedLevel(benchmark::State& state, size_t index, bool baked) {
  const auto& bake = ShippedBake();
  NavMeshBuildInput input;
  NavMeshBuildSettings settings;
  NavMeshBuildCache cache;
  if (!NavMeshBuildCache::ReadKey(bake[index].key, input, settings) || input.floors.empty()) {
    state.SkipWithError("the baked input cannot be read");
    return;
  }
  if (baked) cache.UseBaked(bake);
  std::string error;
  std::unique_ptr<NavMeshData> mesh;
  for (auto _ : state) {
    cache.Clear();
    mesh = cache.Build(input, settings, error);
    benchmark::DoNotOptimize(mesh.get());
  }
  if (!mesh) {
    state.SkipWithError(error.c_str());
    return;
  }
  CountCorners(state, *mesh, input);
  state.counters["obstacles"] = double(input.obstacles.size());
}
// One pair for each mesh the build baked, however many levels there are.
const bool kShippedLevelsRegistered = [] {
  for (size_t i = 0; i < ShippedBake().size(); ++i)
    for (bool baked : {false, true})
      benchmark::RegisterBenchmark(("BM_NavMeshShippedLevel/mesh:" + std::to_string(i) + "/baked:" +
                                    std::to_string(int(baked))).c_str(),
                                   BM_NavMeshShippedLevel, i, baked)
          ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
