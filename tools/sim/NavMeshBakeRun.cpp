/*
 * Walks the game's levels to bake their navigation meshes or to check an existing bake. WalkLevels
 * does the shared work: it launches the game, moves from level to level, and learns where a mesh
 * came from by watching the counters of the shared build cache. It hands each level's result to a
 * callback, which gathers built entries for the bake or counts problems for the check. The check
 * then rebuilds every baked mesh from its own key and compares the bytes.
 */
#include "tools/sim/NavMeshBakeRun.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshBuildCache.h"
#include "game/GameManager.h"
#include "tools/sim/GameSession.h"
#include "tools/sim/SimRun.h"

namespace sim {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kLongestWaitSeconds = 20.0;  // for a level's mesh after its load

using Clock = std::chrono::steady_clock;

// steady_clock never goes backwards, so a change of the system time cannot spoil a measurement.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct LevelLoad {
  int level = 0;
  // Points at string literals, so copies need no ownership; compare it by text, not by address.
  const char* mesh = "no mesh";  // built, baked, cached or no mesh
  double worstFrameMs = 0;        // from the frame that loads the level to the one that gets its mesh
  int frames = 0;
};

// Plays every level in order from a fresh launch, each until its navigation mesh is made, and
// calls `after` once per level.
bool WalkLevels(const SimOptions& options, bool print, const std::function<void(const LevelLoad&)>& after) {
  SessionSettings settings = SessionSettingsFrom(options);
  // While baking, the walk runs without an existing bake, as --navmesh-bake none does, so that
  // meshes are built and can be collected.
  settings.navMeshBake = options.bakeNavMeshesTo.empty() ? options.navMeshBake : std::string();
  // The bake runs in every build that changes the game: quiet but for errors and its outcome (the
  // scene's managers set the log again as they load).
  if (!print) engine::Log::SetEnabled(false);
  GameSession session(settings);
  std::string error;
  if (!session.Start(error)) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", error.c_str());
    return false;
  }
  if (!print) engine::Log::SetEnabled(false);
  const GameManager* gm = GameManager::Instance();
  // The level count comes from the running game's configuration; without a game manager it is 0
  // and the loop is skipped.
  const int levels = gm ? int(gm->LevelMaker().Specification.size()) : 0;
  const engine::NavMeshBuildCache& cache = engine::NavMeshBuildCache::Shared();
  for (int level = 1; level <= levels; ++level) {
    // Taken before the level is loaded: a counter that differs afterwards tells how this level got
    // its mesh.
    const size_t builds = cache.builds(), baked = cache.bakedHits(), hits = cache.hits();
    LevelLoad load;
    load.level = level;
    // The limit is game time, so 20 s is about 1200 frames however fast the machine runs them.
    const double deadline = engine::Time::time() + kLongestWaitSeconds;
    while (engine::Time::time() < deadline) {
      // The clock starts before NextLevel, so the cost of loading counts towards the first frame.
      // Level 1 needs no such call, as the launch brings it up.
      const auto start = Clock::now();
      if (load.frames == 0 && level > 1)  // as a "call NextLevel" does, inside a frame
        if (GameManager* next = GameManager::Instance()) next->NextLevel();
      session.Step(kFrameSeconds);
      load.worstFrameMs = std::max(load.worstFrameMs, MillisecondsSince(start));
      ++load.frames;
      // The first counter that moved names the source, and a build outranks the others. If none
      // moved, continue goes on to the next frame; otherwise the break below ends the wait. A
      // level that reaches the deadline keeps "no mesh" and is still reported.
      if (cache.builds() != builds) load.mesh = "built";
      else if (cache.bakedHits() != baked) load.mesh = "baked";
      else if (cache.hits() != hits) load.mesh = "cached";
      else continue;
      break;
    }
    if (print)
      std::printf("level %d: mesh %s; longest frame %.2f ms over the %d frames from its load\n", level, load.mesh,
                  load.worstFrameMs, load.frames);
    after(load);
  }
  return true;
}

}  // namespace

int RunNavMeshBake(const SimOptions& options) {
  std::vector<engine::NavMeshBakeEntry> bake;
  // Called after each level, it adds the entries whose key the bake does not hold yet. If one
  // level gives A and the next A and B, the bake ends up as A, B.
  const auto collect = [&bake](const LevelLoad& load) {
    if (std::string(load.mesh) == "no mesh")
      std::fprintf(stderr, "tiptoe-sim: level %d made no navigation mesh to bake\n", load.level);
    for (auto& built : engine::NavMeshBuildCache::Shared().BuiltEntries()) {
      bool known = false;
      for (const auto& e : bake) known = known || e.key == built.key;
      if (!known) bake.push_back(std::move(built));
    }
  };
  // A failed start does not stop here: the file is still written with whatever was collected.
  if (!WalkLevels(options, false, collect))
    std::fprintf(stderr, "tiptoe-sim: the game did not start: every navigation mesh will be built at its load\n");
  std::string error;
  if (!engine::NavMeshBakeFile::Write(options.bakeNavMeshesTo, bake, error)) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", error.c_str());
    return 1;
  }
  std::printf("baked %zu navigation meshes into %s\n", bake.size(), options.bakeNavMeshesTo.c_str());
  return 0;
}

int RunNavMeshBakeCheck(const SimOptions& options) {
  // Without a bake (--navmesh-bake none) the walk still shows what each level's load costs.
  std::vector<engine::NavMeshBakeEntry> bake;
  std::string error;
  int problems = 0;
  if (!engine::NavMeshBakeFile::Read(options.navMeshBake, bake, error)) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", error.c_str());
    // An unreadable bake is counted, not fatal, so the walk still prints its timings and the exit
    // code is 1.
    ++problems;
  }
  const auto check = [&problems](const LevelLoad& load) {
    // Any other source counts as a problem, "cached" and "no mesh" included.
    if (std::string(load.mesh) == "baked") return;
    std::fprintf(stderr, "tiptoe-sim: level %d: its mesh did not come from the bake (%s)\n", load.level, load.mesh);
    ++problems;
  };
  // If the game cannot start, the comparison of the baked meshes below is not reached.
  if (!WalkLevels(options, true, check)) return 1;
  for (size_t i = 0; i < bake.size(); ++i) {
    engine::NavMeshBuildInput input;
    engine::NavMeshBuildSettings settings;
    std::vector<unsigned char> tile;
    // The key holds the complete build input and settings, so a mesh can be rebuilt without
    // loading its level.
    if (!engine::NavMeshBuildCache::ReadKey(bake[i].key, input, settings)) {
      std::fprintf(stderr, "tiptoe-sim: baked mesh %zu: its input cannot be read\n", i);
      ++problems;
      continue;
    }
    auto start = Clock::now();
    const bool built = engine::NavMeshBuilder::BuildTile(input, settings, tile, error);
    const double buildMs = MillisecondsSince(start);
    start = Clock::now();
    const bool loaded = engine::NavMeshBuilder::FromTile(bake[i].tile, error) != nullptr;
    const double loadMs = MillisecondsSince(start);
    // A tile passes only if it builds, loads and matches byte for byte; a failure of any of the
    // three prints the same "NOT what a build gives".
    const bool same = built && loaded && tile == bake[i].tile;
    std::printf("baked mesh %zu: %zu obstacles, %zu bytes; loads in %.3f ms, builds in %.2f ms; %s\n", i,
                input.obstacles.size(), bake[i].tile.size(), loadMs, buildMs,
                same ? "as built" : "NOT what a build gives");
    if (!same) ++problems;
  }
  if (problems) std::fprintf(stderr, "tiptoe-sim: %d problem(s) with the navigation bake\n", problems);
  return problems == 0 ? 0 : 1;
}

}  // namespace sim
