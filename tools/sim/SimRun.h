#pragma once
// The simulator's two modes. Both return the process exit code.
#include "tools/sim/GameSession.h"
#include "tools/sim/SimOptions.h"

namespace sim {

// Plays the main scene for --seconds of game time (or until --until), writes the trace and
// prints a short summary of the run. 0 when the run went as asked, 1 when --until was not met
// or an input action failed, 2 when the run could not start.
int RunSimulation(const SimOptions& options);
// Checks the configuration, every level and every template; prints each problem as
// "<file>: <JSON pointer>: <what is wrong>". 0 when all is well, 1 otherwise.
int RunValidation(const SimOptions& options);
// The session settings every mode takes from the command line: assets, seed, clock, platform,
// outside services and the navigation bake. Each mode adds its own (data folder, drawing).
SessionSettings SessionSettingsFrom(const SimOptions& options);

}  // namespace sim
