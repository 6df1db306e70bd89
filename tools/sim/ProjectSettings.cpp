/*
 * Loads the physics settings through the asset database and applies them, judging success by
 * whether any new error was added.
 */
#include "tools/sim/ProjectSettings.h"

#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsSettings.h"

namespace sim {

namespace {
constexpr const char* kPhysicsSettings = "config/physics_settings.json";
}

bool ApplyProjectSettings(engine::DataErrors& errors) {
  // The caller's list may already hold errors: with 2 before and 2 after, the call succeeded.
  // Problems reported by Apply count too.
  const size_t before = errors.size();
  const auto* physics = engine::AssetDatabase::Default().Load<engine::PhysicsSettings>(kPhysicsSettings, errors);
  if (physics) physics->Apply(kPhysicsSettings, errors);
  return errors.size() == before;
}

}  // namespace sim
