// The screens' frame cost.
//  - BM_UIFrame: one frame of the main scene with the HUD up, a diamond icon flying to the counter
//    and a module's progress slot waiting to fill, with the level's own objects (modules, guards,
//    the player) switched off so that the frame is the UI's: the canvas's pointer events and
//    layout, the panels' updates, the tweens and the coroutines. When an icon has landed, the
//    next pickup is started outside the measured time (creating an icon is not a steady frame).
//    Reports the heap allocations per frame of the flight (allocs/frame) and those of the frame in
//    which an icon lands and the count is stored (allocs/landing), apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/DiamondController.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "player/PlayerMovement.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

static void BM_UIFrame(benchmark::State& state) {
  Prefs::Use(std::make_unique<MemoryKeyValueStore>());
  Application::Reset();
  Application::SetEditor(true);  // no splash over the screen
  {
    Runtime runtime;
    DataErrors problems;
    if (!PhysicsSettings::ApplyProjectSettings(problems) || !LoadSceneFile("scenes/main.json", problems)) {
      state.SkipWithError("the main scene did not load");
      return;
    }
    runtime.Advance(1.0f);
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->LevelModifier() || !DiamondController::Instance()) {
      state.SkipWithError("no level or no diamond counter");
      return;
    }
    gm->GameStart();
    runtime.Advance(0.5f);
    gm->LevelModifier()->gameObject()->SetActive(false);
    if (PlayerMovement* player = PlayerMovement::Instance()) player->gameObject()->SetActive(false);
    gm->ModuleComplete(nullptr);  // its slot fills at the next transition, which does not come
    const Vector3 pickup(0, 0, 6);
    gm->DiamondAcquired(pickup);
    runtime.Advance(0.1f);

    // An icon flies as a child of the counter group; it has landed when the group has one child
    // fewer (reading the stored count would build its key, an allocation of the benchmark's own).
    const GameObject* group = DiamondController::Instance()->m_DiamondStashParent.Get();
    if (!group) {
      state.SkipWithError("no diamond counter group");
      return;
    }
    const size_t flying = group->children().size();
    long steadyAllocations = 0, landingAllocations = 0;
    int flights = 1, landings = 0;
    for (auto _ : state) {
      const long before = testsupport::Allocations();
      runtime.Step(1.0f / 60.0f);
      const long made = testsupport::Allocations() - before;
      if (group->children().size() < flying) {
        // The landing frame: the count is stored and shown, the group punched.
        landingAllocations += made;
        ++landings;
        state.PauseTiming();
        ++flights;
        gm->DiamondAcquired(pickup);
        runtime.Step(1.0f / 60.0f);  // the new icon's first frame, tweens starting
        state.ResumeTiming();
      } else {
        steadyAllocations += made;
      }
    }
    const double steadyFrames = double(std::max<int64_t>(1, state.iterations() - landings));
    state.counters["allocs/frame"] = double(steadyAllocations) / steadyFrames;
    state.counters["allocs/landing"] = landings ? double(landingAllocations) / landings : 0;
    state.counters["flights"] = flights;
    runtime.DestroyAllImmediate();
  }
  Prefs::Use(nullptr);
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
