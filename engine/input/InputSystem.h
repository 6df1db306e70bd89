#pragma once
// Pointer and screen state of one Runtime, fed by the desktop app (SDL events) and by the headless
// simulator (input scripts), read by the game through Input:: and by the UI event system.
//
// Feeding (any time between or during frames; takes effect at the next input sampling, phase 4):
//  - PointerDown / PointerMove / PointerUp / PointerCancel with a pointer id of the feeder's choice
//    (the app uses 0 for the mouse and SDL finger ids for touches) and a position in screen pixels,
//    origin bottom-left, y up. Feeders with a top-left origin flip y: y = height - 1 - y.
//  - SetScreenSize(width, height) in pixels, when the window or the simulated device changes.
//    Headless runs start at the phone's 1080 x 1920.
// Each frame a pointer makes at most one transition (down or up): a press and a release fed
// between the same two frames are seen on two frames, so a quick tap is never lost and "pressed
// this frame" always comes with "held". Moves are merged.
//
// The primary pointer is the pointer that went down while there was no primary; it stays primary
// until it is lifted. Other fingers never take over a press in progress.
#include <cstdint>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Touch.h"

namespace engine {

struct PrimaryPointer {
  bool held = false;               // down during this frame
  bool pressedThisFrame = false;   // went down this frame
  bool releasedThisFrame = false;  // lifted (or cancelled) this frame
  Vector2 position{0, 0};          // last known position, kept after release
  int pointerId = -1;              // -1 while there is none
};

class InputSystem : public EngineModule {
 public:
  InputSystem();
  static InputSystem& Current();

  // ---- feeding ----
  void PointerDown(int pointerId, const Vector2& screenPixels);
  void PointerMove(int pointerId, const Vector2& screenPixels);
  void PointerUp(int pointerId, const Vector2& screenPixels);
  void PointerCancel(int pointerId);
  // Drops every pointer at once (focus lost): each held pointer ends as cancelled next frame.
  void CancelAll();
  void SetScreenSize(int width, int height);

  // ---- frame state (valid after this frame's sampling) ----
  const PrimaryPointer& primary() const { return primary_; }
  // Pointers of this frame in the order they went down, lifted ones included for their last frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // Events fed but not yet sampled (the next frame sees them).
  size_t PendingEvents() const { return pending_.size() - pendingHead_; }

  void SampleInput() override;

 private:
  enum class EventKind : uint8_t { Down, Move, Up, Cancel };
  struct PendingEvent {
    EventKind kind;
    int pointerId;
    Vector2 position;
  };
  Touch* Find(int pointerId);
  bool Apply(const PendingEvent& e, std::vector<int>& changedThisFrame);
  void Enqueue(EventKind kind, int pointerId, const Vector2& position);

  std::vector<PendingEvent> pending_;
  size_t pendingHead_ = 0;
  std::vector<Touch> touches_;
  std::vector<Vector2> previousPositions_;  // parallel to touches_ during sampling
  std::vector<int> changed_;                // pointers that made their transition this frame
  PrimaryPointer primary_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
};

}  // namespace engine
