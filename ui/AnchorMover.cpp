/*
 * Remembers the anchored position at Awake, restores it on reset and tweens to FinalPosition with
 * the base's settings.
 */
#include "ui/AnchorMover.h"

#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(AnchorMover, AnimatorBase) {
  type.Field("IsLocal", &AnchorMover::IsLocal);
  type.Field("FinalPosition", &AnchorMover::FinalPosition);
}

void AnchorMover::Awake() {
  AnimatorBase::Awake();
  // Null on a plain transform; resetting then does nothing and no tween is made.
  m_rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  if (m_rectTransform) m_InitialPosition = m_rectTransform->anchoredPosition3D();
}

void AnchorMover::ResetValues() {
  if (m_rectTransform) m_rectTransform->SetAnchoredPosition3D(m_InitialPosition);
}

void AnchorMover::StartAnimation() {
  // Must run before the new tween is made, since it kills the running ones.
  AnimatorBase::StartAnimation();
  if (m_rectTransform) Run(engine::Tween::MoveAnchored3D(m_rectTransform.Get(), FinalPosition, Duration), IsRelative);
}

}  // namespace QuorvaneSDKSlim
