#pragma once
// Points the platform layer at a run's data folder, clock and development switch, and makes web
// results land in the frame after their request.
#include <string>

#include "tools/sim/GameSession.h"

namespace sim {

bool ConfigurePlatform(const SessionSettings& settings, const std::string& dataDir, std::string& error);

}  // namespace sim
