// Tween factories for UI elements: anchored moves, colour and alpha fades, fills.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFactory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Tween Make(TweenKind kind, const Object* target, const Vector4& to, uint8_t mask, float duration) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(kind, target, duration, r);
  // The factory hands the record back through r; when that is null, the end value and mask are
  // skipped and the handle is returned as it came.
  if (r) {
    r->end = to;
    r->mask = mask;
  }
  return t;
}
}  // namespace

// The zeros only fill the four-component end value: the mask names the components that are
// written, so z keeps whatever the element has.
Tween Tween::MoveAnchored(RectTransform* t, const Vector2& to, float d) {
  return Make(TweenKind::AnchoredPosition, t, Vector4(to, 0, 0), kMaskXY, d);
}
Tween Tween::MoveAnchoredX(RectTransform* t, float to, float d) {
  return Make(TweenKind::AnchoredPosition, t, Vector4(to, 0, 0, 0), kMaskX, d);
}
Tween Tween::MoveAnchoredY(RectTransform* t, float to, float d) {
  return Make(TweenKind::AnchoredPosition, t, Vector4(0, to, 0, 0), kMaskY, d);
}
Tween Tween::MoveAnchored3D(RectTransform* t, const Vector3& to, float d) {
  return Make(TweenKind::AnchoredPosition, t, Vector4(to, 0), kMaskXYZ, d);
}

Tween Tween::ColorTo(Graphic* g, const Vector4& to, float d) { return Make(TweenKind::GraphicColor, g, to, kMaskAll, d); }
// Alpha travels in w and the mask lets only w through, so the zeros for red, green and blue never
// reach the graphic.
Tween Tween::Fade(Graphic* g, float alpha, float d) {
  return Make(TweenKind::GraphicColor, g, Vector4(0, 0, 0, alpha), kMaskW, d);
}
Tween Tween::Fill(Image* image, float amount, float d) {
  return Make(TweenKind::ImageFill, image, Vector4(amount, 0, 0, 0), kMaskX, d);
}

}  // namespace engine
