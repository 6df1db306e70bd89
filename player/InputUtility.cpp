/*
 * Passes presses and releases on to the game manager with this surface's tap code, dropping them
 * when there is no manager or the game is over.
 */
#include "player/InputUtility.h"

#include "engine/data/Reflection.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"

// m_TapCode is private, so its member pointer comes from a public accessor.
TIPTOE_COMPONENT(InputUtility, engine::Behaviour) { type.Field("m_TapCode", InputUtility::TapCodeField()); }

void InputUtility::OnPointerDown(const engine::PointerEventData& i_EventData) {
  GameManager* gameManager = GameManager::Instance();
  if (!gameManager) return;
  if (gameManager->GameState() == GameState::PREGAME) gameManager->GameStart();
  // Starting may have ended the level at once (a subscriber can fail it); read the state again.
  if (gameManager->GameState() == GameState::GAMEOVER) return;
  if (!gameManager->OnPointerDown.Empty()) gameManager->OnPointerDown.Raise(m_TapCode);
}

// A finger lifted after the game ends is not reported, so listeners can get a down without its up.
void InputUtility::OnPointerUp(const engine::PointerEventData& i_EventData) {
  GameManager* gameManager = GameManager::Instance();
  if (!gameManager || gameManager->GameState() == GameState::GAMEOVER) return;
  if (!gameManager->OnPointerUp.Empty()) gameManager->OnPointerUp.Raise(m_TapCode);
}
