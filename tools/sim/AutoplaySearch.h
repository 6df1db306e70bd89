#pragma once
// The solver's search over one level: depth first over the stops, trying at each stop waits of
// 0 to 8 s in 0.25 s steps before the press (both sides at a fork); the first choice that reaches
// the next stop is followed, and the next one is tried when everything after it fails.
// Each try either replays the plan from a fresh launch or goes on from the state saved at its
// stop (a copy of the process, ForkedCopy); both find the same plan, the second much faster.
#include <string>

#include "tools/sim/AutoplayPlan.h"
#include "tools/sim/GameSession.h"

namespace sim {

struct SearchEffort {
  int tries = 0;     // simulated tries (each from a launch or from a saved state)
  long frames = 0;   // frames simulated by all of them
};

class AutoplaySearch {
 public:
  enum class Result { Solved, Exhausted, OutOfTime, Broken };

  AutoplaySearch(SessionSettings settings, bool fromSavedStates, double budgetCpuSeconds);

  // Completes `plan` (its level, start time and first stop set) into one that clears the level.
  Result Solve(Plan& plan);

  SearchEffort effort;
  std::string error;

 private:
  Result SolveFromLaunches(Plan& plan);
  Result SolveFromSavedStates(class LevelRun& run, Plan& plan);
  bool OutOfTime() const;

  SessionSettings settings_;
  bool fromSavedStates_;
  double budget_;
  double started_;
};

}  // namespace sim
