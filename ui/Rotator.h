#pragma once
// Turns its object by the angles FinalLocalRotation (degrees), added about its own axes, from its
// local (IsLocal) or world rotation.
#include "ui/AnimatorBase.h"

namespace QuorvaneSDKSlim {

class Rotator : public AnimatorBase {
 public:
  bool IsLocal = false;
  engine::Vector3 FinalLocalRotation{0, 0, 0};

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;
  // Takes the current rotation as the one to restore.
  void SetInitialValues();

 private:
  engine::Quaternion m_InitialRotation{1, 0, 0, 0};
};

}  // namespace QuorvaneSDKSlim
