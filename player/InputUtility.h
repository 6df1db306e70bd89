#pragma once
// An invisible touch surface of the UI. Its pointer downs and ups become the game manager's
// OnPointerDown and OnPointerUp, carrying the surface's tap code (DEFAULT for the single surface
// over the play area, LEFT and RIGHT for the two halves offered at a fork). The first touch of a
// level also starts the game, so that touch arrives as a pointer down after OnLevelStarted.
// Nothing reaches the game once it is over. Whether the finger is still down is not tracked here:
// the player polls the touch state every frame.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"
#include "game/GameEnums.h"

class InputUtility : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& i_EventData) override;
  void OnPointerUp(const engine::PointerEventData& i_EventData) override;

  // The scene-data field, for the reflection table.
  static TapCode InputUtility::*TapCodeField() { return &InputUtility::m_TapCode; }

 private:
  TapCode m_TapCode = TapCode::DEFAULT;  // scene data
};
