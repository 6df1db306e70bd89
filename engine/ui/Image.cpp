/*
 * Holds the sprite and fill settings of an image and registers them for data files, with loading
 * going through the same setters as code.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"

namespace engine {

void Image::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  // The lock yields null for a sprite that no shared_ptr owns; only the raw pointer is kept then,
  // and its owner must outlive its use here.
  hold_ = sprite ? sprite->weak_from_this().lock() : nullptr;
}

// Finite values are clamped, so 1.3 becomes 1, but infinity and NaN both give an empty fill.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

TIPTOE_ENUM(ImageType, {{"Simple", int(ImageType::Simple)}, {"Sliced", int(ImageType::Sliced)},
                        {"Tiled", int(ImageType::Tiled)}, {"Filled", int(ImageType::Filled)}});
TIPTOE_ENUM(FillMethod, {{"Horizontal", int(FillMethod::Horizontal)}, {"Vertical", int(FillMethod::Vertical)},
                         {"Radial90", int(FillMethod::Radial90)}, {"Radial180", int(FillMethod::Radial180)},
                         {"Radial360", int(FillMethod::Radial360)}});

TIPTOE_COMPONENT(Image, Graphic) {
  type.Property("sprite", &Image::sprite, &Image::SetSprite);
  type.Property("imageType", &Image::imageType, &Image::SetImageType);
  type.Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
  type.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
  type.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
  type.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  type.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
}

}  // namespace engine
