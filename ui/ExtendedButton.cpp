/*
 * Passes each pointer event to the base button first, then runs the matching callback; the check
 * is needed because calling an empty std::function throws.
 */
#include "ui/ExtendedButton.h"

#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(ExtendedButton, engine::Button) {}

void ExtendedButton::OnPointerDown(const engine::PointerEventData& data) {
  Button::OnPointerDown(data);
  if (onDown) onDown();
}

void ExtendedButton::OnPointerUp(const engine::PointerEventData& data) {
  Button::OnPointerUp(data);
  if (onUp) onUp();
}

}  // namespace QuorvaneSDKSlim
