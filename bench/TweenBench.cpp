// Tween work of a frame: advancing running tweens, and tweens made and finished every frame.
// Heap allocations are counted by the counting operator new of tests/support and reported per
// frame as "allocs/frame".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/AllocationReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;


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
  const long before = testsupport::Allocations();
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
  const long before = testsupport::Allocations();
  for (auto _ : state) frame();
  ReportAllocations(state, before);
  state.counters["tweens"] = double(Tween::ActiveCount());
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenChurnFrame)->Arg(50)->Unit(benchmark::kMicrosecond);
