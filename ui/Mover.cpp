/*
 * Tweens an object to FinalPosition and can put it back where Awake found it. Awake, ResetValues
 * and StartAnimation each read IsLocal, so it must not change after Awake: a stored local position
 * would be restored as a world one.
 */
#include "ui/Mover.h"

#include "engine/core/Transform.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(Mover, AnimatorBase) {
  type.Field("IsLocal", &Mover::IsLocal);
  type.Field("FinalPosition", &Mover::FinalPosition);
}

void Mover::Awake() {
  AnimatorBase::Awake();
  m_InitialPosition = IsLocal ? transform()->localPosition() : transform()->position();
}

void Mover::ResetValues() {
  if (IsLocal) transform()->SetLocalPosition(m_InitialPosition);
  else transform()->SetPosition(m_InitialPosition);
}

void Mover::StartAnimation() {
  AnimatorBase::StartAnimation();
  Run(IsLocal ? engine::Tween::LocalMove(transform(), FinalPosition, Duration)
              : engine::Tween::Move(transform(), FinalPosition, Duration),
      IsRelative);
}

}  // namespace QuorvaneSDKSlim
