/*
 * Times raising an event and resolving handles to live objects. Each benchmark creates its Runtime
 * before the game objects and finishes its setup before the timed loop, so only the raise or the
 * dereferences are measured.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
struct Listener : Behaviour {
  int hits = 0;
  void OnLevel(int level) { hits += level; }
};
}  // namespace

// One raise of an event with ten subscribers.
static void BM_EventRaise(benchmark::State& state) {
  Runtime runtime;
  Event<int> event;
  std::vector<Listener*> listeners;
  for (int i = 0; i < 10; ++i) {
    listeners.push_back(GameObject::Create("l")->AddComponent<Listener>());
    event.Add(listeners.back(), &Listener::OnLevel);
  }
  for (auto _ : state) event.Raise(1);
  benchmark::DoNotOptimize(listeners[0]->hits);
}
BENCHMARK(BM_EventRaise);

// Resolving a live handle.
static void BM_RefDeref(benchmark::State& state) {
  Runtime runtime;
  std::vector<Ref<GameObject>> refs;
  for (int i = 0; i < 1000; ++i) refs.emplace_back(GameObject::Create("o"));
  for (auto _ : state) {
    int live = 0;
    // Counting the non-null results uses every Get, and DoNotOptimize keeps the compiler from
    // dropping the sum.
    for (const auto& r : refs) live += r.Get() != nullptr;
    benchmark::DoNotOptimize(live);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(refs.size()));
}
BENCHMARK(BM_RefDeref);
