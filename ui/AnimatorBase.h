#pragma once
// Base of the small tween-driven animators (AnchorMover, Mover, Rotator, Scaler, TextBlinker).
//  - At creation a subclass captures its initial value; with RandomStartTime, StartTime is drawn
//    in [0, 1] once, then.
//  - Enabled: the initial value is restored, then the animation starts when PlayOnEnable is set.
//  - Disabled: the animation stops; a finite tween first jumps to its end value.
//  - StartAnimation makes one tween of Duration with Ease and LoopCount / LoopType (relative to the
//    start value with IsRelative) and, for 0 < StartTime < 1, plays it on from StartTime x Duration.
#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace QuorvaneSDKSlim {

class AnimatorBase : public engine::Behaviour {
 public:
  bool m_IsPlaying = false;
  bool PlayOnEnable = false;
  bool IsRelative = false;
  bool RandomStartTime = false;
  float StartTime = 0;  // fraction of Duration
  float Duration = 1;
  engine::Ease Ease = engine::Ease::Linear;
  engine::LoopType LoopType = engine::LoopType::Restart;
  int LoopCount = -1;   // -1: endless
  engine::Tween Tween;  // the running tween

  void Awake() override;
  virtual void SetRestartAction() {}
  void OnEnable() override;
  void OnDisable() override;
  virtual void ResetValues() {}
  virtual void StartAnimation();
  virtual void StopAnimation();

  void Start() override { SetRestartAction(); }

 protected:
  // Applies the common settings to a subclass's new tween, keeps it and moves it to StartTime.
  void Run(engine::Tween tween, bool relative);

 private:
  void KillOwnTweens();
};

}  // namespace QuorvaneSDKSlim
