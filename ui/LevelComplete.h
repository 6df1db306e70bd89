#pragma once
// The level-complete screen. Each time it is enabled it plays one timeline on real time: the ray
// group scales in and then the stars pop in one after another, a random success message and
// "Level {0} Cleared!" bounce in, the next button's caption fades in and the button goes live at
// 1.75 s, and the dimming background fades in late (from 20 s). The ray turns while it shows.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class LevelComplete : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::Image> BackgroundImage;
  engine::Ref<engine::Text> NextButtonText;
  engine::Ref<engine::Text> LevelClearedText;
  engine::Ref<engine::Text> SuccessMessageText;
  engine::Ref<engine::Button> NextButtonBtn;
  engine::Ref<engine::RectTransform> RotatingRay;
  engine::Ref<engine::RectTransform> RayParent;
  std::vector<engine::Ref<engine::RectTransform>> Stars;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PopStars();
};
