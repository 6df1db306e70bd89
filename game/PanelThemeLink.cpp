#include "game/PanelThemeLink.h"

namespace {
// Made on first use, so that a static initialiser of another module may connect in any order.
PanelThemeLink::SetTextColorsCall& Connected() {
  static PanelThemeLink::SetTextColorsCall call;
  return call;
}
}  // namespace

void PanelThemeLink::Connect(SetTextColorsCall i_SetTextColors) { Connected() = std::move(i_SetTextColors); }

void PanelThemeLink::SetTextColors(const ::ColorThemeData& i_ColorTheme) {
  if (Connected()) Connected()(i_ColorTheme);
}
