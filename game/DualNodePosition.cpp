/*
 * Handles the player's arrival at a fork: marks this node as the last one reached and passes the
 * module with both branch nodes to the game manager.
 */
#include "game/DualNodePosition.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"

TIPTOE_COMPONENT(DualNodePosition, NodePosition) {
  type.Field("m_LeftNode", &DualNodePosition::m_LeftNode);
  type.Field("m_Right", &DualNodePosition::m_Right);
}

// A fork is never an attack point and never carries a diamond.
void DualNodePosition::Start() { TakeReferencesAndSizeTrigger(); }

void DualNodePosition::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  ModuleModifier* module = m_ModuleModifier.Get();
  // Must come before the two steps below, so a repeated entry changes nothing. Without a module
  // the check is skipped.
  if (module && module->IsNodeUpdated(this)) return;
  MakePlayersLastNode();
  if (GameManager* gameManager = GameManager::Instance())
    gameManager->DualNodeReached(module, m_LeftNode.Get(), m_Right.Get());
}
