#pragma once
// The game's view of the pointers this frame (see InputSystem for how they are fed).
//   if (Input::PointerHeld()) ...        the primary pointer (the first finger) is down
//   if (Input::PointerReleased()) ...    it was lifted this frame
// Screen:: gives the screen size in pixels.
#include "engine/input/InputSystem.h"

namespace engine::Input {

const PrimaryPointer& primaryPointer();
bool PointerHeld();
bool PointerPressed();   // went down this frame
bool PointerReleased();  // lifted or cancelled this frame
Vector2 pointerPosition();

// Every pointer of this frame, lifted ones included for their last frame.
int touchCount();
// The pointer at `index` in [0, touchCount()); out of range gives a cancelled touch with id -1.
Touch GetTouch(int index);

}  // namespace engine::Input

namespace engine::Screen {

int width();
int height();

}  // namespace engine::Screen
