#pragma once
// Scales its object's local scale to FinalScale.
#include "ui/AnimatorBase.h"

namespace QuorvaneSDKSlim {

class Scaler : public AnimatorBase {
 public:
  engine::Vector3 FinalScale{1, 1, 1};

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;

 private:
  engine::Vector3 m_InitialScale{1, 1, 1};
};

}  // namespace QuorvaneSDKSlim
