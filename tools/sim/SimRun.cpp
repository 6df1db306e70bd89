/*
 * Plays a session headless in fixed steps, or checks the game's data, and turns the outcome into
 * an exit code. A simulation opens its trace and loads its input first, so a bad path ends it
 * before a session exists. It then hooks the session up, starts it and steps it until time runs
 * out or the awaited event comes. The hooks, the store wrapper, the sink and the samples share one
 * writer, so their records land in one trace in the order they are made.
 */
#include "tools/sim/SimRun.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "tools/sim/ClosestCone.h"
#include "tools/sim/GameHooks.h"
#include "tools/sim/GameSession.h"
#include "tools/sim/TracingKeyValueStore.h"
#include "tools/sim/UiListing.h"
#include "services/local/LocalRecorder.h"

namespace sim {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kDefaultSeconds = 30.0;
constexpr double kUntilLimitSeconds = 600.0;  // an --until run that never meets its event stops here
}  // namespace

// Leaves dataDir and drawn at their defaults; the caller sets them.
SessionSettings SessionSettingsFrom(const SimOptions& options) {
  SessionSettings settings;
  settings.assetsDir = options.assetsDir;
  settings.seed = options.seed;
  settings.now = options.now;
  settings.dev = options.dev;
  settings.platform = options.platform;
  settings.servicesFile = options.servicesFile;
  settings.navMeshBake = options.navMeshBake;
  return settings;
}

int RunSimulation(const SimOptions& options) {
  SessionSettings settings = SessionSettingsFrom(options);
  settings.dataDir = options.dataDir;
  settings.drawn = false;  // headless: nothing is drawn

  // Declared before the session and the trace, which hold references to it, so that it is
  // destroyed after them.
  TraceWriter writer;
  if (!options.traceFile.empty() && !writer.Open(options.traceFile)) {
    std::fprintf(stderr, "tiptoe-sim: cannot write the trace to %s\n", options.traceFile.c_str());
    return 2;
  }
  InputScript script;
  if (!options.inputFile.empty()) {
    std::string error;
    auto loaded = InputScript::Load(options.inputFile, error);
    if (!loaded) {
      std::fprintf(stderr, "tiptoe-sim: %s\n", error.c_str());
      return 2;
    }
    script = std::move(*loaded);
  }

  GameSession session(settings);
  GameTrace trace(writer);
  // A failed action does not stop the run; it is counted here and turns the exit code into 1 at
  // the end.
  int actionProblems = 0;
  session.onCall = CallGameOperation;
  session.onUi = [&writer] { writer.Record("UI", ListActiveUi()); };
  session.wrapStore = [&writer](std::unique_ptr<engine::KeyValueStore> store) -> std::unique_ptr<engine::KeyValueStore> {
    return std::make_unique<TracingKeyValueStore>(std::move(store), writer);
  };
  session.onActionProblem = [&](const std::string& what) {
    ++actionProblems;
    std::fprintf(stderr, "tiptoe-sim: %s\n", what.c_str());
    writer.Record("InputProblem", nlohmann::json::array({what}));
  };
  QuorvaneSDKSlim::local::SetTraceSink([&writer](const std::string& event, const nlohmann::json& args) { writer.Record(event, args); });
  // The sink is global but refers to the local writer. This guard clears it on every return from
  // here on, a failed start included, before the writer is destroyed.
  struct SinkReset {
    ~SinkReset() { QuorvaneSDKSlim::local::SetTraceSink({}); }
  } sinkReset;
  std::string error;
  if (!session.Start(error)) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", error.c_str());
    return 2;
  }
  trace.Attach();
  session.SetInput(std::move(script));

  // A positive --seconds wins and also caps an --until run. With 0, "complete" gets 600 s and an
  // empty --until 30 s.
  const double seconds = options.seconds > 0 ? options.seconds : (options.until.empty() ? kDefaultSeconds : kUntilLimitSeconds);
  // An empty --until is never met, so such a run ends on time alone.
  auto untilMet = [&] {
    if (options.until == "complete") return trace.levelCompleted;
    if (options.until == "failed") return trace.levelFailed;
    if (options.until == "loaded") return trace.levelLoaded;
    return false;
  };
  ClosestCone closest;
  while (engine::Time::time() < seconds && !untilMet()) {
    session.Step(kFrameSeconds);
    if (options.closestCone && !trace.levelCompleted) closest.Measure(engine::Time::time());
    // The first test also keeps the modulo from dividing by zero. With 6, samples fall on frames
    // 6, 12, 18 and so on.
    if (options.sampleEvery > 0 && engine::Time::frameCount() % options.sampleEvery == 0) {
      nlohmann::json args;
      if (SamplePlayer(args)) writer.Record("Sample", std::move(args));
    }
  }
  trace.Detach();

  std::fprintf(stderr, "tiptoe-sim: %d frames, %.2f s of game time, %d trace records; level %s\n",
               engine::Time::frameCount(), engine::Time::time(), writer.records(),
               trace.levelCompleted ? "completed" : trace.levelFailed ? "failed" : trace.levelLoaded ? "loaded" : "not loaded");
  if (options.closestCone && std::isfinite(closest.distance))
    std::fprintf(stderr, "tiptoe-sim: closest cone %.2f m (%s at %.2f s)\n", closest.distance, closest.guard.c_str(), closest.time);
  else if (options.closestCone)
    std::fprintf(stderr, "tiptoe-sim: closest cone: none seen while a level was played\n");
  // Finished by hand because the destructor drops the error. A trace that cannot be written gives
  // 2, even when --until was not met either.
  if (std::string traceError; !writer.Finish(traceError)) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", traceError.c_str());
    return 2;
  }
  // Asked again because the loop may have ended on time; an event met in the very last step still
  // counts.
  if (!options.until.empty() && !untilMet()) {
    std::fprintf(stderr, "tiptoe-sim: the run ended before \"%s\"\n", options.until.c_str());
    return 1;
  }
  return actionProblems == 0 ? 0 : 1;
}

int RunValidation(const SimOptions& options) {
  // Must come before the validation, which takes no folder of its own.
  if (!options.assetsDir.empty()) engine::AssetDatabase::SetDefaultRoot(options.assetsDir);
  const engine::DataErrors problems = ValidateGameData();
  for (const auto& p : problems) std::printf("%s\n", p.ToString().c_str());
  if (!problems.empty()) std::fprintf(stderr, "tiptoe-sim: %zu problem(s) in the game's data\n", problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace sim
