/*
 * Queues pointer events as they are fed and turns them into one frame's state when SampleInput
 * runs. Apply takes events from the front of the queue and updates both the touch list and the
 * primary pointer. The first event it refuses ends the pass and stays queued with those behind it,
 * so arrival order holds across all pointers. The screen size skips the queue and changes at once.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

InputSystem::InputSystem() {
  pending_.reserve(64);
  touches_.reserve(16);
  changed_.reserve(16);
}

InputSystem& InputSystem::Current() { return Runtime::Current().Require<InputSystem>(); }

void InputSystem::Enqueue(EventKind kind, int pointerId, const Vector2& position) {
  pending_.push_back(PendingEvent{kind, pointerId, position});
}

void InputSystem::PointerDown(int pointerId, const Vector2& p) { Enqueue(EventKind::Down, pointerId, p); }
void InputSystem::PointerMove(int pointerId, const Vector2& p) { Enqueue(EventKind::Move, pointerId, p); }
void InputSystem::PointerUp(int pointerId, const Vector2& p) { Enqueue(EventKind::Up, pointerId, p); }
void InputSystem::PointerCancel(int pointerId) { Enqueue(EventKind::Cancel, pointerId, Vector2(0, 0)); }

void InputSystem::CancelAll() {
  // Pointers held now, and pointers whose press is still queued, would otherwise stay down.
  std::vector<int> ids;
  for (const Touch& t : touches_)
    if (t.IsHeld()) ids.push_back(t.fingerId);
  for (size_t i = pendingHead_; i < pending_.size(); ++i)
    if (pending_[i].kind == EventKind::Down) ids.push_back(pending_[i].pointerId);
  // One cancel per pointer is enough: a held 0 with queued presses of 2 and 0 gives {0, 2, 0},
  // reduced to {0, 2}. The cancels join the end of the queue, so a press still waiting there is
  // seen before it is cancelled.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (int id : ids) PointerCancel(id);
}

void InputSystem::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("SetScreenSize: ignored an empty screen of {} x {} pixels", width, height);
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

Touch* InputSystem::Find(int pointerId) {
  for (Touch& t : touches_)
    if (t.fingerId == pointerId) return &t;
  return nullptr;
}

// Applies one event; false when it would be the pointer's second transition this frame, in
// which case it (and everything fed after it) waits for the next frame.
bool InputSystem::Apply(const PendingEvent& e, std::vector<int>& changed) {
  Touch* t = Find(e.pointerId);
  switch (e.kind) {
    case EventKind::Down: {
      if (t && t->IsHeld()) return true;  // a repeated press of a held pointer changes nothing
      if (t) return false;                // lifted this frame: press again next frame
      Touch fresh;
      fresh.fingerId = e.pointerId;
      fresh.position = fresh.pressPosition = e.position;
      fresh.phase = TouchPhase::Began;
      touches_.push_back(fresh);
      changed.push_back(e.pointerId);
      if (primary_.pointerId < 0) {
        primary_.pointerId = e.pointerId;
        primary_.pressedThisFrame = true;
        primary_.position = e.position;
      }
      return true;
    }
    case EventKind::Move: {
      if (!t || !t->IsHeld()) return true;  // hovering: nothing is pressed
      // Adds up because several moves can arrive in one frame: x going 10, 14, 20 gives 4 + 6 =
      // 10.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // Began stays Began, so a press that also moves in its first frame is still seen as a press.
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      if (primary_.pointerId == e.pointerId) primary_.position = e.position;
      return true;
    }
    case EventKind::Up:
    case EventKind::Cancel: {
      if (!t || !t->IsHeld()) return true;
      if (t->phase == TouchPhase::Began) return false;  // pressed this frame: lift next frame
      const bool cancel = e.kind == EventKind::Cancel;
      if (!cancel) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      changed.push_back(e.pointerId);
      if (primary_.pointerId == e.pointerId) {
        // Frees the place at once, so a later press in the same pass can become primary; fingers
        // already down cannot.
        primary_.pointerId = -1;
        primary_.releasedThisFrame = true;
        primary_.position = t->position;
      }
      return true;
    }
  }
  return true;
}

void InputSystem::SampleInput() {
  // Must come before the events: once a lifted touch is gone, Find no longer meets it and the same
  // id can press again.
  std::erase_if(touches_, [](const Touch& t) { return !t.IsHeld(); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0, 0);
  }
  primary_.pressedThisFrame = false;
  primary_.releasedThisFrame = false;
  changed_.clear();

  while (pendingHead_ < pending_.size() && Apply(pending_[pendingHead_], changed_)) ++pendingHead_;
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(pendingHead_));
  pendingHead_ = 0;

  // Worked out after the events, so it matches the presses and lifts just applied. Any id below 0
  // counts as no primary.
  primary_.held = primary_.pointerId >= 0;
}

}  // namespace engine
