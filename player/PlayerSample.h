#pragma once
// What tools sample of the player during a run: the character's world position and its mode
// (the name of `m_PlayerState`).
#include <optional>
#include <string>

#include "engine/core/Math.h"

struct PlayerSample {
  engine::Vector3 position{0, 0, 0};
  std::string state;  // "HIDEANDSEEK", "HIDEANDATTACK" or "HIDEANDCHOOSE"
};

// The player of the loaded scene, or nothing when there is no player.
std::optional<PlayerSample> SamplePlayerMovement();
