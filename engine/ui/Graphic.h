#pragma once
// Something drawn on a canvas with a colour: the base of Image and Text.
//  - raycastTarget: the graphic takes pointer presses (even when fully transparent, which is how
//    invisible touch surfaces are made); presses land on the topmost raycast target under the
//    pointer and go to the first handler on it or above it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The element's rectangle (null when the object has a plain transform).
  RectTransform* rectTransform() const;
  // The nearest canvas at or above this object, or null.
  Canvas* canvas() const;

 protected:
  Graphic() = default;

 private:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

}  // namespace engine
