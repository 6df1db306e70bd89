/*
 * Searches for input that clears one level, plays the winner again in a new session, measures how
 * much room it leaves in distance and time, and outputs it as a script. The search fills in the
 * plan that every later step reads, so the order is fixed: search, replay, time margin, output. A
 * step that cannot run ends with 2, a level not cleared with 1. Reports go to stderr, which leaves
 * stdout to the script alone when no output path is given.
 */
#include "tools/sim/Autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/sim/AutoplaySearch.h"
#include "tools/sim/ForkedCopy.h"
#include "tools/sim/LevelRun.h"
#include "tools/sim/SimRun.h"
#include "tools/sim/TimeMargin.h"

namespace sim {

namespace {
// Covers the search only, which compares it with the CPU time spent before each try, so a try
// already running can overrun it.
constexpr double kBudgetCpuSeconds = 60.0;

const char* EndName(Outcome::End end) {
  switch (end) {
    case Outcome::End::Completed: return "cleared";
    case Outcome::End::Failed: return "caught";
    case Outcome::End::Stalled: return "stalled";
    case Outcome::End::Reached: return "unfinished";
    case Outcome::End::Broken: return "broken";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // about a new one that has no case.
  return "?";
}

const char* ResultName(AutoplaySearch::Result result) {
  switch (result) {
    case AutoplaySearch::Result::Solved: return "cleared";
    case AutoplaySearch::Result::Exhausted: return "not cleared (every choice tried)";
    case AutoplaySearch::Result::OutOfTime: return "not cleared (out of time)";
    case AutoplaySearch::Result::Broken: return "broken";
  }
  return "?";
}

// A failingMove of 0 means that no moved press failed. Otherwise its sign gives the direction:
// -0.35 prints as "0.35 s earlier".
void PrintTimeMargin(const TimeMargin& m, const SearchEffort& effort, double cpu) {
  if (m.failingMove == 0)
    std::fprintf(stderr, "tiptoe-sim: time margin over %.2f s: no press moved up to %.2f s either way fails", TimeMargin::kReach,
                 TimeMargin::kReach);
  else
    std::fprintf(stderr, "tiptoe-sim: time margin %.2f s: the press at %.2f s fails %.2f s %s", m.margin, m.pressTime,
                 std::fabs(m.failingMove), m.failingMove > 0 ? "later" : "earlier");
  std::fprintf(stderr, " (%d presses, %d tries, %.1f s of CPU)\n", m.presses, effort.tries, cpu);
}
}  // namespace

int RunAutoplay(const SimOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = ForkedCopy::CpuSeconds();
  SessionSettings settings = SessionSettingsFrom(options);
  settings.drawn = false;  // headless: nothing is drawn
  const bool fromSavedStates = !options.searchFromLaunch;

  Plan plan;
  plan.level = options.level;
  // After the splash of a player's launch, or at once in the development environment; the level
  // is chosen first.
  plan.startTime = std::max(options.dev ? 1.0 : 4.5, 0.1 * options.level + 0.5);
  // The search reads the stop at index choices.size(), so a plan with no choices yet needs this
  // one. At level 60 without --dev the start is max(4.5, 6.5) = 6.5 s, after the last NextLevel
  // call at 5.9 s.
  plan.stops.push_back({Stop::Kind::Start, plan.startTime});

  AutoplaySearch search(settings, fromSavedStates, kBudgetCpuSeconds);
  const AutoplaySearch::Result result = search.Solve(plan);
  if (result == AutoplaySearch::Result::Broken) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", search.error.c_str());
    return 2;
  }
  const bool solved = result == AutoplaySearch::Result::Solved;
  // The winning plan once more from a player's launch: it must clear again, and this run
  // measures how close the cones came.
  Outcome final;
  float distanceMargin = 0;
  double distanceMarginTime = 0;
  std::string distanceMarginGuard;
  if (solved) {
    LevelRun check;  // one session at a time: it ends before the time margin's runs start
    if (!check.Start(settings, ActionsOf(plan.Script()), false, final.error)) {
      std::fprintf(stderr, "tiptoe-sim: %s\n", final.error.c_str());
      return 2;
    }
    check.MeasureDistanceMargin();
    // A solved plan holds at least one choice, so the index cannot wrap below zero.
    final = check.Play(plan.PressTime(plan.choices.size() - 1), true);
    distanceMargin = check.distanceMargin.distance;
    distanceMarginTime = check.distanceMargin.time;
    distanceMarginGuard = check.distanceMargin.guard;
  }
  const double cpu = ForkedCopy::CpuSeconds() - cpuStart;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // Finding a plan is not enough: the replay has to complete the level as well, or the result is
  // "not repeatable" and no script is written.
  const bool cleared = solved && final.end == Outcome::End::Completed;

  std::fprintf(stderr, "tiptoe-sim: autoplay level %d (seed %u): %s after %d tries from %s, %.0f s of game simulated, %.1f s (%.1f s of CPU)\n",
               options.level, options.seed, cleared ? "cleared" : solved ? "not repeatable" : ResultName(result), search.effort.tries,
               fromSavedStates ? "saved states" : "fresh launches", search.effort.frames / 60.0, wall, cpu);
  if (!cleared) {
    if (solved) std::fprintf(stderr, "tiptoe-sim: the winning input %s when played again\n", EndName(final.end));
    return 1;
  }
  // A distance that is not finite means no cone was measured, so there is no guard or time to
  // name.
  if (std::isfinite(distanceMargin))
    std::fprintf(stderr, "tiptoe-sim: margin %.2f m (%s at %.2f s), level cleared at %.2f s\n", distanceMargin,
                 distanceMarginGuard.c_str(), distanceMarginTime, final.time);
  else
    std::fprintf(stderr, "tiptoe-sim: margin: no cone in the level, cleared at %.2f s\n", final.time);
  TimeMargin timeMargin;
  SearchEffort marginEffort;
  std::string error;
  const double marginStart = ForkedCopy::CpuSeconds();
  if (!MeasureTimeMargin(settings, plan, fromSavedStates, timeMargin, marginEffort, error)) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", error.c_str());
    return 2;
  }
  PrintTimeMargin(timeMargin, marginEffort, ForkedCopy::CpuSeconds() - marginStart);

  char header[256];
  std::snprintf(header, sizeof header,
                "# Clears level %d with seed %u%s; made by tiptoe-sim --autoplay --level %d --seed %u%s.\n", options.level,
                options.seed, options.dev ? " in the development environment" : "", options.level, options.seed,
                options.dev ? " --dev" : "");
  const std::string text = header + plan.Script();
  if (options.replayOut.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::FILE* f = std::fopen(options.replayOut.c_str(), "w");
  bool written = f && std::fputs(text.c_str(), f) >= 0;
  // Buffered text may reach the disk only on closing, so a failure here counts as a failed write.
  // The file is closed even when fputs failed.
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "tiptoe-sim: cannot write the replay to %s\n", options.replayOut.c_str());
    return 2;
  }
  return 0;
}

}  // namespace sim
