/*
 * Answers pointer and screen questions by asking the current Runtime's InputSystem afresh on each
 * call, so no state is kept here.
 */
#include "engine/input/Input.h"

namespace engine::Input {

const PrimaryPointer& primaryPointer() { return InputSystem::Current().primary(); }
bool PointerHeld() { return primaryPointer().held; }
bool PointerPressed() { return primaryPointer().pressedThisFrame; }
bool PointerReleased() { return primaryPointer().releasedThisFrame; }
Vector2 pointerPosition() { return primaryPointer().position; }

int touchCount() { return int(InputSystem::Current().touches().size()); }

Touch GetTouch(int index) {
  const auto& touches = InputSystem::Current().touches();
  if (index < 0 || index >= int(touches.size())) {
    Touch none;
    // With this id and phase IsHeld() is false, so a caller that skips the range check sees a
    // pointer that is not down.
    none.fingerId = -1;
    none.phase = TouchPhase::Canceled;
    return none;
  }
  return touches[size_t(index)];
}

}  // namespace engine::Input

namespace engine::Screen {

int width() { return InputSystem::Current().screenWidth(); }
int height() { return InputSystem::Current().screenHeight(); }

}  // namespace engine::Screen
