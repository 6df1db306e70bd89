#pragma once
// The solver's search over one level: depth first over the stops. At each stop it tries waits of
// 0 to 8 s in 0.25 s steps before the press (both sides at a fork) as far as the next stop, and
// follows the choices that got there in order of comfort: first the worst cone margin of the
// wait and its neighbours one step either way (a press in the middle of a window that works, not
// at its edge), then its own margin, then the shortest wait, every margin past 1.5 m counting equal;
// the next one is followed when everything after it fails. So a replay wins comfortably where the
// level allows, not on the first timing that happens to scrape through.
// Each try either replays the plan from a fresh launch or goes on from the state saved at its
// stop (a copy of the process, ForkedCopy); both find the same plan, the second much faster.
#include <string>
#include <vector>

#include "tools/sim/AutoplayPlan.h"
#include "tools/sim/GameSession.h"
#include "tools/sim/LevelRun.h"

namespace sim {

struct SearchEffort {
  int tries = 0;     // simulated tries (each from a launch or from a saved state)
  long frames = 0;   // frames simulated by all of them
};

// One choice tried at a stop: how its run ended (at the next stop, or the end of the level) and
// the closest a cone came from the stop on.
struct Candidate {
  Choice choice;
  Outcome::End end = Outcome::End::Broken;
  Stop reached;
  float margin = 0;
};

// The choices of `tried` that came through their stop, in the order the search follows them.
std::vector<Candidate> InComfortOrder(const std::vector<Candidate>& tried);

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
  Result SolveFromSavedStates(LevelRun& run, Plan& plan);
  std::vector<Candidate> TryFromLaunches(Plan& plan, Result& result);
  std::vector<Candidate> TryFromSavedState(LevelRun& run, Plan& plan, Result& result);
  bool OutOfTime() const;

  SessionSettings settings_;
  bool fromSavedStates_;
  double budget_;
  double started_;
};

}  // namespace sim
