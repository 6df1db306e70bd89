#include "game/LevelModifier.h"

#include "engine/data/Reflection.h"
#include "game/GameManager.h"
#include "game/NodePosition.h"

TIPTOE_COMPONENT(LevelModifier, engine::Behaviour) {}

void LevelModifier::Start() {
  m_GameManager = GameManager::Instance();
  if (m_GameManager) m_GameManager->SetLevelModifier(this);
}

int LevelModifier::GetHidepointByIndex(NodePosition* i_Node) {
  m_CurrentHidepointIndex = -1;
  for (size_t i = 0; i < m_HidePoints.size() && i_Node; ++i)
    if (m_HidePoints[i] == i_Node) {
      m_CurrentHidepointIndex = static_cast<int>(i);
      break;
    }
  return m_CurrentHidepointIndex + 1;
}

void LevelModifier::LevelContinue() {
  if (m_GameManager) m_GameManager->ContinueLevel();
}
