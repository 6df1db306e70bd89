#pragma once
// The root of a screen-space UI: its rectangle covers the screen, and everything below it is laid
// out in canvas units that scale with the screen.
//  - The scale factor maps the reference resolution (1080 x 1920) onto the screen: the width ratio
//    when matchWidthOrHeight is 0, the height ratio when 1, in between on a logarithmic scale.
//  - A root canvas's transform is set so that world positions below it are screen pixels
//    (origin bottom-left, y up): its centre sits at the screen centre, scaled by the factor,
//    unturned, whatever objects lie above it.
//  - Canvases draw and take pointers in rising sortingOrder (equal orders: the one enabled later is
//    on top); within a canvas, later siblings and children are on top of earlier ones.
//  - A canvas below another canvas is part of it and leaves its transform alone.
// The event system lays every canvas out before it sends pointer events and at the end of each
// frame; Layout() does it at once.
// Data: {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
//        "sortingOrder": 0} on an object with a "rectTransform".
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
 public:
  const Vector2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vector2& r);  // non-positive sizes are refused
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);  // kept within 0..1
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Canvas units to screen pixels for a screen of the given size.
  float ScaleFactorFor(const Vector2& screenPixels) const;
  float scaleFactor() const;
  bool IsRootCanvas() const;
  RectTransform* rectTransform() const;

  // Fits the root canvas to the current screen and places every element below it.
  void Layout();
  // Grows with every change of a canvas's reference resolution or match (what fits it to the
  // screen), for the event system's check that a layout would change nothing.
  static uint64_t SettingsChangeCount() { return settingsChanges_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 referenceResolution_{1080, 1920};
  float match_ = 0.5f;
  int sortingOrder_ = 0;
  static inline uint64_t settingsChanges_ = 0;
};

}  // namespace engine
