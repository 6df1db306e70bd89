#pragma once
// Fades a text label's colour from Initial to Final (a blinking "tap to start", say).
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/AnimatorBase.h"

namespace QuorvaneSDKSlim {

class TextBlinker : public AnimatorBase {
 public:
  engine::Color Initial{1, 1, 1, 1};
  engine::Color Final{1, 1, 1, 0};
  engine::Ref<engine::Text> Text;

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;
};

}  // namespace QuorvaneSDKSlim
