#pragma once
// The simulator's solver: plays one level through the real scene until it is cleared, searching
// when to press and release, which side to take at forks and when to tap at attack points, and
// writes the winning input as an ordinary input script (a replay).
#include "tools/sim/SimOptions.h"

namespace sim {

// Searches level --level (1 by default) with --seed; prints the result, the search effort and
// the winning run's margin, and writes the replay to --replay-out (standard output without it).
// 0 when the level was cleared, 1 when the search gave up, 2 when no run could start or the
// replay could not be written.
int RunAutoplay(const SimOptions& options);

}  // namespace sim
