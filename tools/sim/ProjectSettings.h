#pragma once
// Project-wide settings applied before any scene or template loads: the physics layers (names
// are looked up while loading) and the collision matrix, from config/physics_settings.json.
#include "engine/data/DataError.h"

namespace sim {

// Needs a current Runtime. Returns false when the settings file is missing or broken.
bool ApplyProjectSettings(engine::DataErrors& errors);

}  // namespace sim
