/*
 * Keeps the sprite to draw and works out the world box of its quad from the sprite's size, pivot
 * and transform.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

void SpriteRenderer::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  // Empty for a sprite that no shared_ptr owns; its owner must then keep it alive.
  hold_ = sprite ? sprite->weak_from_this().lock() : nullptr;
}

AxisAlignedBox SpriteRenderer::bounds() const {
  const Transform* t = transform();
  if (!sprite_) {
    const Vector3 p = t->position();
    return {p, p};
  }
  const Vector2 size = sprite_->worldSize();
  // A 100 x 50 pixel sprite at 100 pixels per unit with a centred pivot starts at (-0.5, -0.25).
  const Vector2 low = -sprite_->pivot() * size;
  const Matrix4& m = t->localToWorldMatrix();
  AxisAlignedBox world;
  for (int i = 0; i < 4; ++i) {
    const Vector3 corner(low.x + ((i & 1) ? size.x : 0.0f), low.y + ((i & 2) ? size.y : 0.0f), 0.0f);
    const Vector3 w = Vector3(m * Vector4(corner, 1.0f));
    // Starting from the first corner keeps the default box's own extent out of the result.
    if (i == 0) world.min = world.max = w;
    else world.Encapsulate(w);
  }
  return world;
}

TIPTOE_COMPONENT(SpriteRenderer, Renderer) {
  type.Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite);
  type.Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
  type.Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX);
  type.Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY);
}

}  // namespace engine
