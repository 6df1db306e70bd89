/*
 * Tweens the local scale through the base class's Run and restores the scale recorded in Awake.
 */
#include "ui/Scaler.h"

#include "engine/core/Transform.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(Scaler, AnimatorBase) { type.Field("FinalScale", &Scaler::FinalScale); }

// The scale is recorded once, so later animations don't shift what ResetValues returns to.
void Scaler::Awake() {
  AnimatorBase::Awake();
  m_InitialScale = transform()->localScale();
}

void Scaler::ResetValues() { transform()->SetLocalScale(m_InitialScale); }

void Scaler::StartAnimation() {
  AnimatorBase::StartAnimation();
  Run(engine::Tween::Scale(transform(), FinalScale, Duration), IsRelative);
}

}  // namespace QuorvaneSDKSlim
