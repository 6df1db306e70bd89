#pragma once
// Interfaces of components that take pointer events from the event system. A component
// implements the ones it needs next to its Behaviour base:
//   class InputUtility : public Behaviour, public IPointerDownHandler, public IPointerUpHandler
// Events go to enabled components of active objects only.
//  - down: to the first object, from the topmost raycast target under the pointer upwards,
//    that has a down handler;
//  - up: when that pointer lifts (wherever it is then), to the up handler found the same way from
//    the target it pressed;
//  - click: after the up, when the pointer lifts over the same click handler it pressed (a
//    cancelled pointer clicks nothing).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0, 0};       // screen pixels, origin bottom-left
  Vector2 pressPosition{0, 0};  // where this pointer went down
  Ref<GameObject> pointerPress;  // the raycast target it pressed, if any
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
