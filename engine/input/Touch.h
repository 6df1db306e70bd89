#pragma once
// One pointer on the screen (a finger, or the desktop mouse acting as one) as seen in one frame.
// Positions are screen pixels with (0, 0) at the bottom-left corner and y upwards, the same space
// as Camera::WorldToScreenPoint and the UI canvases.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase {
  Began,       // went down this frame
  Moved,       // held and moved this frame
  Stationary,  // held without moving
  Ended,       // lifted this frame (listed this frame only)
  Canceled,    // taken away by the system this frame (listed this frame only); no click follows
};

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // movement since the previous frame
  Vector2 pressPosition{0, 0};  // where it went down
  TouchPhase phase = TouchPhase::Began;

  bool IsHeld() const { return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary; }
};

}  // namespace engine
