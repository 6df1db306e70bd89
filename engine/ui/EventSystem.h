#pragma once
// Sends pointer presses to the UI (phase 4 of the frame, right after input sampling), and keeps
// the canvases laid out. One per Runtime; canvases register themselves while enabled.
//  - Each pointer that goes down this frame hits the topmost raycast target under it (see Canvas
//    for the order) and its down handler hears of it; when it lifts, the up handler of the object
//    it pressed hears of it, and a click follows when it lifts over the same click handler
//    (PointerHandlers.h). A pointer that lands on no raycast target reaches nothing.
//  - Handlers may create, destroy and deactivate anything, canvases included.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Canvas;

class EventSystem : public EngineModule {
 public:
  EventSystem();
  static EventSystem& Current();

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Enabled canvases in the order they draw (lowest first).
  const std::vector<Ref<Canvas>>& canvases() const;

  // The topmost raycast target at a screen point, or null.
  GameObject* Raycast(const Vector2& screenPoint) const;
  // Lays every enabled root canvas out for the current screen, unless nothing that a layout
  // reads has changed since the last: the screen's size, the set of canvases and their settings,
  // any element (RectTransform::ChangeCount) and the hierarchy.
  void LayoutCanvases();

  // Presses and releases `target` at once, as a tap on it would (tools and scripted input):
  // down, up and click go to the handlers on it and above it.
  static void Tap(GameObject* target);

  void PointerEvents() override;
  void EndOfFrame() override;

 private:
  struct Press {
    int pointerId = 0;
    Vector2 pressPosition{0, 0};
    Ref<GameObject> target;        // the raycast target pressed
    Ref<GameObject> upHandler;     // objects whose handlers hear the release and the click
    Ref<GameObject> clickHandler;
  };
  void SortCanvases() const;
  void PointerDown(int pointerId, const Vector2& position);
  void PointerUp(int pointerId, const Vector2& position, bool canceled);

  std::vector<Ref<Canvas>> canvases_;
  mutable std::vector<Ref<Canvas>> sorted_;
  std::vector<Press> presses_;
  // What the last layout read; laidOut_ is false until the first and after a canvas comes or goes.
  struct LayoutInputs {
    uint64_t elements = 0, hierarchy = 0, canvasSettings = 0;
    int screenWidth = 0, screenHeight = 0;
    bool operator==(const LayoutInputs&) const = default;
  };
  static LayoutInputs CurrentLayoutInputs();
  LayoutInputs laidOutWith_;
  bool laidOut_ = false;
};

}  // namespace engine
