#pragma once
// A pressable UI element: calls its click listeners when a pointer pressed on it is lifted over it,
// while the button is interactable (and enabled on an active object).
//   button->onClick.AddListener(this, &RateUsPopUp::ButtonLaterOnClick);
//   button->onClick.RemoveListener(this, &RateUsPopUp::ButtonLaterOnClick);
//   button->onClick.RemoveAllListeners();
// Its own pointer-down and pointer-up behaviour (the pressed state) is virtual, so a subclass can
// run it and then do more. Clicking needs a raycast target (an Image, say) on the button or a child.
// Data: {"type": "Button", "interactable": true}.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Click listeners, called in the order added; a listener added or removed during a click takes
// effect from the next click. Listeners whose owner object is destroyed are skipped.
class ButtonClickedEvent {
 public:
  template <class T>
  void AddListener(T* owner, void (T::*handler)()) {
    event_.Add(owner, handler);
  }
  template <class T>
  void RemoveListener(T* owner, void (T::*handler)()) {
    event_.Remove(owner, handler);
  }
  // A free listener, removed by RemoveAllListeners only.
  void AddListener(std::function<void()> listener) { event_.AddCallback(static_cast<Object*>(nullptr), std::move(listener)); }
  void RemoveAllListeners() { event_.Clear(); }
  size_t ListenerCount() const { return event_.Count(); }
  void Invoke() const { event_.Raise(); }

 private:
  Event<> event_;
};

class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  ButtonClickedEvent onClick;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Held down by a pointer that pressed it.
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
