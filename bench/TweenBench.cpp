// Tween work of a frame: advancing running tweens, and tweens made and finished every frame.
// Heap allocations are counted by a counting global operator new (defined here for the whole
// benchmark program; declared weak so that another suite may bring its own) and reported per
// frame as "allocs/frame"; when another definition wins, the counter reads -1.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {
std::atomic<long> g_benchAllocations{0};
}

__attribute__((weak)) void* operator new(std::size_t size) {
  g_benchAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// Allocations so far (its own probes left out), or -1 when this counter is not the one in use.
long BenchAllocationCount() {
  static long probes = 0;
  const long before = g_benchAllocations.load();
  void* volatile probe = ::operator new(sizeof(int));  // volatile: the pair must not be optimised away
  ::operator delete(probe);
  const long after = g_benchAllocations.load();
  if (after == before) return -1;
  return after - ++probes;
}

using namespace engine;

namespace {
void ReportAllocations(benchmark::State& state, long before) {
  const long after = BenchAllocationCount();
  state.counters["allocs/frame"] =
      before < 0 || after < 0 ? -1.0 : double(after - before) / double(std::max<int64_t>(1, state.iterations()));
}
}  // namespace

// state.range(0) running tweens (moves, turns, scales, endless and finite, some unscaled and
// some waiting for a delay) advanced by one 60 Hz frame.
static void BM_TweenUpdate(benchmark::State& state) {
  Runtime runtime;
  runtime.time().fixedDeltaTime = 1000.0f;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    Transform* t = GameObject::Create("tweened")->transform();
    switch (i % 4) {
      case 0: Tween::LocalMoveY(t, 0.5f, 1.0f).SetLoops(-1, LoopType::Restart).SetId(t->gameObject()); break;
      case 1: Tween::Rotate(t, Vector3(0, 360, 0), 2.0f, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear); break;
      case 2: Tween::Scale(t, 1.5f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true); break;
      case 3: Tween::Move(t, Vector3(0, 0, 10), 1e6f).SetDelay(float(i % 10)).SetEase(Ease::OutBounce); break;
    }
  }
  runtime.Step(1.0f / 60.0f);  // every tween has started
  TweenManager& tweens = TweenManager::Current();
  int frame = runtime.time().frameCount;
  const long before = BenchAllocationCount();
  for (auto _ : state) tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f, ++frame);
  ReportAllocations(state, before);
  state.counters["tweens"] = double(Tween::ActiveCount());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame of the presentation pattern, for state.range(0) characters: each issues a look-at and a
// delayed reset every frame and keeps a bounce running; every 30th frame each also plays a small
// sequence with a callback. Whole Runtime frames, so creation and release are included.
static void BM_TweenChurnFrame(benchmark::State& state) {
  Runtime runtime;
  runtime.time().fixedDeltaTime = 1000.0f;
  const int count = int(state.range(0));
  std::vector<GameObject*> bodies;
  for (int i = 0; i < count; ++i) bodies.push_back(GameObject::Create("body"));
  int calls = 0;
  auto frame = [&] {
    const int f = runtime.time().frameCount;
    for (GameObject* body : bodies) {
      Tween::LookAt(body->transform(), Vector3(float(f % 5), 0, 5), 0.15f);
      Tween::LocalMoveY(body->transform(), 0, 0).SetDelay(0.15f);
      if (!Tween::IsTweening(body)) Tween::LocalMoveY(body->transform(), 0.5f, 0.1f).SetLoops(-1).SetId(body);
      if (f % 30 == 0)
        Sequence::Create()
            .Append(Tween::Scale(body->transform(), 1.2f, 0.1f))
            .AppendCallback([&calls] { ++calls; })
            .Append(Tween::Scale(body->transform(), 1.0f, 0.1f));
    }
    runtime.Step(1.0f / 60.0f);
  };
  for (int i = 0; i < 90; ++i) frame();  // the pool grows to what a frame needs
  const long before = BenchAllocationCount();
  for (auto _ : state) frame();
  ReportAllocations(state, before);
  state.counters["tweens"] = double(Tween::ActiveCount());
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenChurnFrame)->Arg(50)->Unit(benchmark::kMicrosecond);
