// Connects the level's calls into the player's controller (see game/PlayerLink.h): a node makes
// itself the player's last node, and the level root sends the player to the finish line. Both
// go to the controller of the loaded scene, and do nothing while there is none.
#include "game/PlayerLink.h"
#include "player/PlayerMovement.h"

namespace {
const bool g_playerLinkConnected = [] {
  PlayerLink::Connect(
      [](NodePosition* i_Node) {
        if (PlayerMovement* player = PlayerMovement::Instance()) player->SetSwitchPosition(i_Node);
      },
      [](const engine::Vector3& i_Destination) {
        if (PlayerMovement* player = PlayerMovement::Instance()) player->LevelComplete(i_Destination);
      });
  return true;
}();
}  // namespace
