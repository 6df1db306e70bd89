#pragma once
// Draws a sprite as a flat quad on the object's XY plane, tinted by a colour (see Renderer for the
// material). Without a material the app draws it unlit and blended by the colour's alpha.
// Data: {"type": "SpriteRenderer", "sprite": {"asset": "sprites/x.png"}, "color": [1, 1, 1, 1]}.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  Sprite* sprite() const { return sprite_; }
  // A sprite made with std::make_shared is kept alive while it is drawn here.
  void SetSprite(Sprite* sprite);

  // Multiplies the sprite's pixels; alpha fades the sprite out.
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  AxisAlignedBox bounds() const override;

 private:
  Sprite* sprite_ = nullptr;
  std::shared_ptr<Sprite> hold_;
  Color color_{1, 1, 1, 1};
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
