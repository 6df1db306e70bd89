#pragma once
// The level root hands its colour theme to the in-game HUD and the pre-game panel (their
// SetTextColors). Both live with the UI manager in the module above the game layer, which
// connects the call at start-up; until then the texts keep their own colours.
#include <functional>

#include "game/ColorThemeData.h"

class PanelThemeLink {
 public:
  using SetTextColorsCall = std::function<void(const ::ColorThemeData& i_ColorTheme)>;

  static void Connect(SetTextColorsCall i_SetTextColors);
  static void SetTextColors(const ::ColorThemeData& i_ColorTheme);
};
