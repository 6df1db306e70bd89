// Ray casts and sphere overlaps on a level-sized scene: a 20 x 220 ground with 300 box obstacles.
// The same 10,000 rays of length 10 go through Physics::Raycast, through Bullet's own rayTest with
// its closest-hit callback, and through a plain slab test over every box, so the three compare
// within one run; each reports how many rays hit. The engine and the slab loop agree exactly;
// Bullet's count differs a little: it takes rays that pass within about a centimetre of a box's
// corner as hits, and treats some of the rays that start inside a box (`startInside`) differently.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr int kObstacles = 300;
constexpr int kRays = 10000;
constexpr float kRayLength = 10.0f;

struct Aabb {
  Vector3 min, max;
};

struct RayScene {
  Runtime runtime;
  std::vector<Aabb> boxes;  // the ground and the obstacles, as the brute-force loop sees them
  std::vector<Vector3> origins, directions;
  int startInside = 0;  // rays whose origin lies inside an obstacle

  RayScene() {
    runtime.time().fixedDeltaTime = 0.02f;
    auto add = [this](const Vector3& centre, const Vector3& size) {
      GameObject* o = GameObject::Create("Box");
      o->transform()->SetPosition(centre);
      o->AddComponent<BoxCollider>()->SetSize(size);
      boxes.push_back({centre - size * 0.5f, centre + size * 0.5f});
    };
    add(Vector3(0, -0.5f, 0), Vector3(20, 1, 220));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), z(-109.5f, 109.5f), side(0.5f, 2.0f), tall(1.0f, 3.0f);
    for (int i = 0; i < kObstacles; ++i) {
      const Vector3 size(side(rng), tall(rng), side(rng));
      add(Vector3(x(rng), size.y * 0.5f, z(rng)), size);
    }
    // Rays as the vision cones cast them: from eye height, level, in every direction.
    std::uniform_real_distribution<float> eye(0.5f, 1.5f), angle(0.0f, 6.2831853f);
    for (int i = 0; i < kRays; ++i) {
      origins.emplace_back(x(rng), eye(rng), z(rng));
      const float a = angle(rng);
      directions.emplace_back(std::sin(a), 0.0f, std::cos(a));
    }
    for (const Vector3& o : origins)
      startInside += std::any_of(boxes.begin() + 1, boxes.end(), [&](const Aabb& b) {
        return o.x > b.min.x && o.x < b.max.x && o.y > b.min.y && o.y < b.max.y && o.z > b.min.z && o.z < b.max.z;
      });
    runtime.Step(0.02f);  // one fixed step: the Bullet world holds every box
    Physics::SyncTransforms();
  }
};

// Entry distance of the ray into the box, or a negative value for a miss (and for an origin inside).
float Slab(const Aabb& b, const Vector3& o, const Vector3& inv, float maxT) {
  const Vector3 t1 = (b.min - o) * inv, t2 = (b.max - o) * inv;
  const Vector3 lo = glm::min(t1, t2), hi = glm::max(t1, t2);
  const float enter = std::max({lo.x, lo.y, lo.z});
  const float exit = std::min({hi.x, hi.y, hi.z});
  return (enter >= 0 && enter <= exit && enter <= maxT) ? enter : -1.0f;
}

void BM_RaycastEngine(benchmark::State& state) {
  RayScene scene;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    RaycastHit hit;
    for (int i = 0; i < kRays; ++i)
      hits += Physics::Raycast(scene.origins[size_t(i)], scene.directions[size_t(i)], hit, kRayLength);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastEngine)->Unit(benchmark::kMicrosecond);

void BM_RaycastBulletStock(benchmark::State& state) {
  RayScene scene;
  btDiscreteDynamicsWorld& world = PhysicsWorld::Current().bullet();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int i = 0; i < kRays; ++i) {
      const Vector3& o = scene.origins[size_t(i)];
      const Vector3 e = o + scene.directions[size_t(i)] * kRayLength;
      const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
      btCollisionWorld::ClosestRayResultCallback result(from, to);
      world.rayTest(from, to, result);
      hits += result.hasHit();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["startInside"] = scene.startInside;
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastBulletStock)->Unit(benchmark::kMicrosecond);

void BM_RaycastBruteForce(benchmark::State& state) {
  RayScene scene;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int i = 0; i < kRays; ++i) {
      const Vector3& o = scene.origins[size_t(i)];
      const Vector3& d = scene.directions[size_t(i)];
      Vector3 inv;
      for (int k = 0; k < 3; ++k) inv[k] = d[k] != 0 ? 1.0f / d[k] : std::copysign(1e30f, d[k]);
      float best = kRayLength + 1;
      for (const Aabb& b : scene.boxes) {
        const float t = Slab(b, o, inv, best);
        if (t >= 0) best = t;
      }
      hits += best <= kRayLength;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastBruteForce)->Unit(benchmark::kMicrosecond);

// Sphere overlaps of a vision cone's reach (radius 6) at the ray origins.
void BM_OverlapSphere(benchmark::State& state) {
  RayScene scene;
  std::vector<Collider*> found;
  size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (int i = 0; i < kRays; ++i)
      total += size_t(Physics::OverlapSphereNonAlloc(scene.origins[size_t(i)], 6.0f, found));
    benchmark::DoNotOptimize(total);
  }
  state.counters["found"] = double(total);
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
