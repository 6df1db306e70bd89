/*
 * Keeps the smallest out-of-sight distance between a guard's cone and the player over repeated
 * calls, with its time and guard.
 */
#include "tools/sim/ClosestCone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/GameManager.h"
#include "player/FieldOfView.h"
#include "player/PlayerMovement.h"

namespace sim {

void ClosestCone::Measure(double now) {
  const GameManager* gm = GameManager::Instance();
  const PlayerMovement* player = PlayerMovement::Instance();
  if (!gm || gm->GameState() != GameState::GAMESTARTED || !player) return;
  const engine::Vector3 at = player->transform()->position();
  for (const FieldOfView* cone : engine::FindObjectsOfType<FieldOfView>(false)) {
    const float d = cone->DistanceOutOfSight(at);
    // A strict comparison keeps the earliest moment on a tie; starting from infinity, the first
    // finite distance is taken.
    if (d < distance) {
      distance = d;
      time = now;
      guard = cone->gameObject()->name();
    }
  }
}

}  // namespace sim
