#pragma once
// The root component of a level object. This minimal root registers the level with the game
// manager before its first frame, so that a level can be loaded, played through the game
// manager's calls, continued and replaced; module assembly, theming and the node path come
// with level assembly.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameManager;
class NodePosition;

class LevelModifier : public engine::Behaviour {
 public:
  // The node's 1-based position among all nodes of the level, 0 when it is not one of them.
  int GetHidepointByIndex(NodePosition* i_Node);
  // Continues the level after a failure at the module the player is in.
  void LevelContinue();

  void Start() override;

 private:
  engine::Ref<GameManager> m_GameManager;
  int m_CurrentHidepointIndex = 0;
  std::vector<engine::Ref<NodePosition>> m_HidePoints;
};
