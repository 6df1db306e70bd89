/*
 * Keeps a button's pressed state and passes clicks on to its listeners, both only while it is
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/data/Reflection.h"

namespace engine {

void Button::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (interactable_) pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

// The state is tested again because it can change between press and click. pressed_ is no help
// here: the release has already cleared it.
void Button::OnPointerClick(const PointerEventData&) {
  if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnDisable() { pressed_ = false; }

TIPTOE_COMPONENT(Button, Behaviour) { type.Property("interactable", &Button::interactable, &Button::SetInteractable); }

}  // namespace engine
