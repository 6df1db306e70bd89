#pragma once
// What the level asks of the player's controller, which lives in the module above the game
// layer: a node makes itself the player's last node just before it reports an arrival, and the
// level root sends the player to the finish line when the level is completed. The player's module
// connects the two operations at start-up (player/PlayerLinkConnection.cpp); without it, as in a
// build of the game layer alone, the calls do nothing.
#include <functional>

#include "engine/core/Math.h"

class NodePosition;

class PlayerLink {
 public:
  using SetLastNodeCall = std::function<void(NodePosition* i_Node)>;
  using LevelCompleteCall = std::function<void(const engine::Vector3& i_Destination)>;

  static void Connect(SetLastNodeCall i_SetLastNode, LevelCompleteCall i_LevelComplete);

  // The player's `SwitchPosition` becomes the node.
  static void SetLastNode(NodePosition* i_Node);
  // The player walks to the destination (the finish line).
  static void LevelComplete(const engine::Vector3& i_Destination);
};
