/*
 * Finds a graphic's rectangle and canvas afresh on each call, so reparenting leaves nothing stale,
 * and registers the properties that Image builds on by naming Graphic as its base.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

TIPTOE_COMPONENT(Graphic, Behaviour) {
  type.Property("color", &Graphic::color, &Graphic::SetColor);
  type.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

}  // namespace engine
