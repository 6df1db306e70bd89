/*
 * Packs the player's current sample as [[x, y, z], state], or returns false and leaves args alone
 * when there is none.
 */
#include "player/PlayerSample.h"

#include "tools/sim/GameHooks.h"

namespace sim {

bool SamplePlayer(nlohmann::json& args) {
  const std::optional<PlayerSample> sample = SamplePlayerMovement();
  if (!sample) return false;
  args = nlohmann::json::array({nlohmann::json::array({sample->position.x, sample->position.y, sample->position.z}), sample->state});
  return true;
}

}  // namespace sim
