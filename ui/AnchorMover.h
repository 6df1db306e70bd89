#pragma once
// Moves a UI element's anchored position (with its z) to FinalPosition.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/AnimatorBase.h"

namespace QuorvaneSDKSlim {

class AnchorMover : public AnimatorBase {
 public:
  bool IsLocal = false;  // kept for the data; an anchored position is always local
  engine::Vector3 FinalPosition{0, 0, 0};

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;

 private:
  engine::Vector3 m_InitialPosition{0, 0, 0};
  engine::Ref<engine::RectTransform> m_rectTransform;
};

}  // namespace QuorvaneSDKSlim
