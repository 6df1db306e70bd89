// Tween factories for drawing: material and sprite colours.
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFactory.h"

namespace engine {

namespace {
// This Make overload takes no target, so the null test comes first and the material is put into
// the record by hand.
Tween MaterialTween(Material* material, const Vector4& to, uint8_t mask, float duration) {
  if (!material) {
    Log::Warning("Tween: no material; nothing is animated");
    return Tween();
  }
  TweenRecord* r;
  Tween t = TweenFactory::Make(TweenKind::MaterialColor, duration, r);
  r->material = material;
  // A shared-owned material (a renderer's own copy) can go away; an asset cannot.
  r->materialLife = material->weak_from_this();
  // For a material no shared_ptr owns, weak_from_this gives an already expired pointer. Recording
  // that now lets a later expiry mean "destroyed" rather than "never shared".
  r->materialTracked = !r->materialLife.expired();
  r->end = to;
  r->mask = mask;
  return t;
}

Tween SpriteTween(SpriteRenderer* sprite, const Vector4& to, uint8_t mask, float duration) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(TweenKind::SpriteColor, sprite, duration, r);
  // Make leaves r null when it creates no record; the handle is returned either way.
  if (r) {
    r->end = to;
    r->mask = mask;
  }
  return t;
}
}  // namespace

Tween Tween::ColorTo(Material* m, const Vector4& to, float d) { return MaterialTween(m, to, kMaskAll, d); }
// Only alpha is masked in, so the three zeros are fillers and not a fade to black.
Tween Tween::Fade(Material* m, float alpha, float d) { return MaterialTween(m, Vector4(0, 0, 0, alpha), kMaskW, d); }
Tween Tween::ColorTo(SpriteRenderer* s, const Vector4& to, float d) { return SpriteTween(s, to, kMaskAll, d); }
Tween Tween::Fade(SpriteRenderer* s, float alpha, float d) { return SpriteTween(s, Vector4(0, 0, 0, alpha), kMaskW, d); }

}  // namespace engine
