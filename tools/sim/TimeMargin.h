#pragma once
// The winning run's margin in time: how much earlier or later any one press of the winning plan
// could have come and the level still been cleared, with the rest of the plan played the same
// way from each stop as it is reached (lift on arrival, the same waits and sides), as a player
// would. Each press is moved in steps of two frames, up to 0.5 s later and up to 0.5 s earlier but
// no earlier than the shortest wait the solver tries there. The margin is the largest move that
// still clears for the press that tolerates the least; the move that fails is named with it.
#include <string>

#include "tools/sim/AutoplayPlan.h"
#include "tools/sim/AutoplaySearch.h"
#include "tools/sim/GameSession.h"

namespace sim {

struct TimeMargin {
  static constexpr double kStep = 2.0 / 60.0;
  static constexpr double kReach = 0.5;

  double margin = kReach;  // the largest move of the most sensitive press that still clears
  double failingMove = 0;  // signed move of that press that fails; 0: none within reach
  double pressTime = 0;    // that press, in the winning input
  int presses = 0;         // the presses that were moved
};

// Tries the moved presses from fresh launches, or from the state saved at each press's stop (a
// copy of the process per try); both give the same margin. False with `error` set.
bool MeasureTimeMargin(const SessionSettings& settings, const Plan& plan, bool fromSavedStates, TimeMargin& margin,
                       SearchEffort& effort, std::string& error);

}  // namespace sim
