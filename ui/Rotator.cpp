/*
 * Tweens a transform's rotation and can put the starting one back. Awake records the rotation,
 * StartAnimation builds the tween and hands it to the base class's Run, and ResetValues restores
 * the record.
 */
#include "ui/Rotator.h"

#include "engine/core/Transform.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(Rotator, AnimatorBase) {
  type.Field("IsLocal", &Rotator::IsLocal);
  type.Field("FinalLocalRotation", &Rotator::FinalLocalRotation);
}

void Rotator::Awake() {
  AnimatorBase::Awake();
  SetInitialValues();
}

// IsLocal picks the space here and again in ResetValues, so it must not change between the two, or
// a world rotation would be written back as a local one.
void Rotator::SetInitialValues() {
  m_InitialRotation = IsLocal ? transform()->localRotation() : transform()->rotation();
}

void Rotator::ResetValues() {
  if (IsLocal) transform()->SetLocalRotation(m_InitialRotation);
  else transform()->SetRotation(m_InitialRotation);
}

void Rotator::StartAnimation() {
  AnimatorBase::StartAnimation();
  using engine::RotateMode;
  Run(IsLocal ? engine::Tween::LocalRotate(transform(), FinalLocalRotation, Duration, RotateMode::LocalAxisAdd)
              : engine::Tween::Rotate(transform(), FinalLocalRotation, Duration, RotateMode::LocalAxisAdd),
      IsRelative);
}

}  // namespace QuorvaneSDKSlim
