#pragma once
// Easing curves: progress 0..1 in time to progress 0..1 in value. Back and elastic curves leave
// 0..1 on the way (they overshoot) but always start at 0 and end at 1.
// Loadable from data by name ("Linear", "OutQuad", "OutBounce" ...).
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The curve every new tween uses until SetEase says otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for time progress `t`, clamped to 0..1 first.
float EaseValue(Ease ease, float t);

}  // namespace engine
