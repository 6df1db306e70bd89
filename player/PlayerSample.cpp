/*
 * Takes a snapshot of the player by reading its transform and turning its mode into text, or
 * yields nothing while no player instance exists.
 */
#include "player/PlayerSample.h"

#include "engine/core/Transform.h"
#include "player/PlayerMovement.h"

namespace {
const char* StateName(PlayerMovement::PlayerState i_State) {
  switch (i_State) {
    case PlayerMovement::PlayerState::HIDEANDSEEK: return "HIDEANDSEEK";
    case PlayerMovement::PlayerState::HIDEANDATTACK: return "HIDEANDATTACK";
    case PlayerMovement::PlayerState::HIDEANDCHOOSE: return "HIDEANDCHOOSE";
  }
  // Reached only by a value outside the three enumerators, which then reads as the field's default
  // mode.
  return "HIDEANDSEEK";
}
}  // namespace

std::optional<PlayerSample> SamplePlayerMovement() {
  const PlayerMovement* player = PlayerMovement::Instance();
  if (!player) return std::nullopt;
  return PlayerSample{player->transform()->position(), StateName(player->m_PlayerState)};
}
