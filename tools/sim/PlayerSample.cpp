#include "tools/sim/GameHooks.h"

namespace sim {

// The player's movement arrives with the player controller; until then there is nothing to sample.
bool SamplePlayer(nlohmann::json&) { return false; }

}  // namespace sim
