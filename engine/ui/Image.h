#pragma once
// A sprite drawn in the element's rectangle, tinted by the colour; without a sprite, a plain
// rectangle of the colour. A filled image draws only `fillAmount` of itself: a bar (horizontal,
// vertical) or a sweep about the centre (radial 90 / 180 / 360) starting at `fillOrigin`
// (0 = bottom, 1 = right, 2 = top, 3 = left for the radial 360 sweep; left / bottom for bars)
// and turning clockwise unless told otherwise. Pointer hits use the whole rectangle.
// Data: {"type": "Image", "sprite": {"asset": "sprites/ring.png"}, "color": [1, 1, 1, 1],
//        "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1}.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  Sprite* sprite() const { return sprite_; }
  // A sprite made with std::make_shared is kept alive while it is shown here.
  void SetSprite(Sprite* sprite);

  ImageType imageType() const { return type_; }
  void SetImageType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // Kept within 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool keep) { preserveAspect_ = keep; }

 private:
  Sprite* sprite_ = nullptr;
  std::shared_ptr<Sprite> hold_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace engine
