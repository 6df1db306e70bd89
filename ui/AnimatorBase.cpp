#include "ui/AnimatorBase.h"

#include "engine/core/Random.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(AnimatorBase, engine::Behaviour) {
  type.Field("m_IsPlaying", &AnimatorBase::m_IsPlaying);
  type.Field("PlayOnEnable", &AnimatorBase::PlayOnEnable);
  type.Field("IsRelative", &AnimatorBase::IsRelative);
  type.Field("RandomStartTime", &AnimatorBase::RandomStartTime);
  type.Field("StartTime", &AnimatorBase::StartTime);
  type.Field("Duration", &AnimatorBase::Duration);
  type.Field("Ease", &AnimatorBase::Ease);
  type.Field("LoopType", &AnimatorBase::LoopType);
  type.Field("LoopCount", &AnimatorBase::LoopCount);
}

void AnimatorBase::Awake() {
  if (RandomStartTime) StartTime = engine::Random::Range(0.0f, 1.0f);
}

void AnimatorBase::OnEnable() {
  ResetValues();
  if (PlayOnEnable) StartAnimation();
}

void AnimatorBase::OnDisable() { StopAnimation(); }

void AnimatorBase::StartAnimation() {
  KillOwnTweens();
  m_IsPlaying = true;
}

void AnimatorBase::StopAnimation() {
  m_IsPlaying = false;
  KillOwnTweens();
}

// Tweens on the object's own transform, and this animator's own tween, which for a text colour
// has the label as its target: without it a blinker enabled again would run two tweens at once.
void AnimatorBase::KillOwnTweens() {
  engine::Tween::Kill(transform(), true);
  Tween.Kill(true);
}

void AnimatorBase::Run(engine::Tween tween, bool relative) {
  tween.SetEase(Ease).SetLoops(LoopCount, LoopType).SetRelative(relative).SetLink(this);
  Tween = tween;
  if (StartTime > 0 && StartTime < 1) Tween.Goto(StartTime * Duration, true);
}

}  // namespace QuorvaneSDKSlim
