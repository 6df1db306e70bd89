#include "game/PlayerLink.h"

namespace {
struct Calls {
  PlayerLink::SetLastNodeCall setLastNode;
  PlayerLink::LevelCompleteCall levelComplete;
};
// Made on first use, so that a static initialiser of another module may connect in any order.
Calls& Connected() {
  static Calls calls;
  return calls;
}
}  // namespace

void PlayerLink::Connect(SetLastNodeCall i_SetLastNode, LevelCompleteCall i_LevelComplete) {
  Connected() = {std::move(i_SetLastNode), std::move(i_LevelComplete)};
}

void PlayerLink::SetLastNode(NodePosition* i_Node) {
  if (Connected().setLastNode) Connected().setLastNode(i_Node);
}

void PlayerLink::LevelComplete(const engine::Vector3& i_Destination) {
  if (Connected().levelComplete) Connected().levelComplete(i_Destination);
}
