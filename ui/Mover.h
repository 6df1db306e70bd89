#pragma once
// Moves its object's local (IsLocal) or world position to FinalPosition.
#include "ui/AnimatorBase.h"

namespace QuorvaneSDKSlim {

class Mover : public AnimatorBase {
 public:
  bool IsLocal = false;
  engine::Vector3 FinalPosition{0, 0, 0};

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;

 private:
  engine::Vector3 m_InitialPosition{0, 0, 0};
};

}  // namespace QuorvaneSDKSlim
