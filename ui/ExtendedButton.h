#pragma once
// A button that also reports when it is pressed and released: after the button's own pointer
// handling, `onDown` or `onUp` runs (both do nothing until set).
#include <functional>

#include "engine/ui/Button.h"

namespace QuorvaneSDKSlim {

class ExtendedButton : public engine::Button {
 public:
  std::function<void()> onDown = [] {};
  std::function<void()> onUp = [] {};

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
};

}  // namespace QuorvaneSDKSlim
