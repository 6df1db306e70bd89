/*
 * Fits a root canvas to the screen, so that elements below it are placed in canvas units while
 * their world positions come out in pixels. Enabling a canvas registers it with the event system,
 * which then calls Layout when something a layout reads has changed. The setters for the reference
 * resolution and the match raise a shared counter, and that is how the event system notices them.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetReferenceResolution(const Vector2& r) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(r.x > 0 && r.y > 0)) {
    Log::Warning("Canvas '{}': ignored a reference resolution of {} x {}", name(), r.x, r.y);
    return;
  }
  referenceResolution_ = r;
  ++settingsChanges_;
}

void Canvas::SetMatchWidthOrHeight(float m) {
  // std::clamp would let NaN through, so anything not finite becomes the even mix.
  match_ = std::isfinite(m) ? std::clamp(m, 0.0f, 1.0f) : 0.5f;
  ++settingsChanges_;
}

float Canvas::ScaleFactorFor(const Vector2& screen) const {
  const float byWidth = std::log2(screen.x / referenceResolution_.x);
  const float byHeight = std::log2(screen.y / referenceResolution_.y);
  // Mixing logarithms gives a geometric mean: with a width ratio of 2, a height ratio of 1 and a
  // match of 0.5, the factor is about 1.41, not 1.5.
  return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Vector2(float(Screen::width()), float(Screen::height()))); }

bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::Layout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;  // a canvas on a plain transform has no rectangle to lay out
  if (IsRootCanvas()) {
    // An overlay: whatever lies above it, its world placement maps canvas units onto pixels.
    const Vector2 screen{float(Screen::width()), float(Screen::height())};
    const float scale = ScaleFactorFor(screen);
    if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
    if (rt->sizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    if (rt->rotation() != kIdentityRotation) rt->SetRotation(kIdentityRotation);
    Vector3 wanted(scale);
    if (const Transform* p = rt->parent()) {
      const Vector3 above = p->lossyScale();
      // Divides out the scale above, so a factor of 2 under a parent scaled by 4 needs a local
      // 0.5. A zero scale cannot be divided out.
      for (int i = 0; i < 3; ++i) wanted[i] = above[i] != 0 ? scale / above[i] : scale;
    }
    if (rt->localScale() != wanted) rt->SetLocalScale(wanted);
    const Vector3 centre(screen * 0.5f, 0);
    // The tolerance keeps rounding in the world position from causing a new write at each layout.
    if (glm::distance(rt->position(), centre) > 1e-3f) rt->SetPosition(centre);
  }
  rt->Relayout();
}

void Canvas::OnEnable() {
  if (!rectTransform())
    Log::Error("Canvas '{}' has a plain transform; give its object a \"rectTransform\" so it can be laid out", name());
  EventSystem::Current().AddCanvas(this);
}
void Canvas::OnDisable() { EventSystem::Current().RemoveCanvas(this); }

TIPTOE_COMPONENT(Canvas, Behaviour) {
  type.Property("referenceResolution", &Canvas::referenceResolution, &Canvas::SetReferenceResolution);
  type.Property("matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::SetMatchWidthOrHeight);
  type.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
}

}  // namespace engine
