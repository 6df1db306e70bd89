/*
 * Turns time progress into eased progress with a closed formula per curve, keeping no state
 * between calls. EaseValue clamps its input and picks the formula. Bounce and elastic share two
 * helpers that hold only the Out shape; their In and InOut forms mirror it. The table at the end
 * ties the enumerators to the names used in data.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/data/Reflection.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;          // overshoot of the back curves (about 10 %)
// InOutBack draws each half at half height, so this larger constant overshoots by about 20 %
// before halving and 10 % after.
constexpr float kBackInOut = kBack * 1.525f;

// Expects t in 0..1. As n = d * d, neighbouring arcs meet at exactly 1, so the curve has no jumps.
float OutBounce(float t) {
  // Four parabolic arcs of falling heights.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Centres t on the arc's lowest point: t = 0.5 becomes about -0.045, giving 0.0156 + 0.75 =
    // 0.766.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutElastic(float t) {
  // The ends are returned exactly, since the formula below would give about 1.0005 at t = 1.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  // A sine of period 0.3 under a decaying power of two; the 0.75 shift starts it at -1, cancelling
  // the + 1.
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
}  // namespace

float EaseValue(Ease ease, float t) {
  // The formulas rely on this range: the circular ones would take the root of a negative number
  // outside it.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut power curves join two half-size copies at 0.5: t = 0.75 gives 1 - 0.5 * 0.5 / 2 =
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // Without the test, t = 0 would give 2^-10, not 0.
    case Ease::InExpo: return t <= 0 ? 0.0f : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // Mirrors the Out curve in both time and value.
    case Ease::InElastic: return 1 - OutElastic(1 - t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
    // Negative until t reaches about 0.63, which is the pull back before the move.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Both halves give 0.5 at the middle, as OutBounce(0) is 0.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enumerators, which plays as linear.
  return t;
}

// A new curve needs a row here and a case in EaseValue; changing a string breaks data that uses
// the old name.
TIPTOE_ENUM(Ease, {{"Linear", int(Ease::Linear)},
                   {"InSine", int(Ease::InSine)},         {"OutSine", int(Ease::OutSine)},
                   {"InOutSine", int(Ease::InOutSine)},   {"InQuad", int(Ease::InQuad)},
                   {"OutQuad", int(Ease::OutQuad)},       {"InOutQuad", int(Ease::InOutQuad)},
                   {"InCubic", int(Ease::InCubic)},       {"OutCubic", int(Ease::OutCubic)},
                   {"InOutCubic", int(Ease::InOutCubic)}, {"InQuart", int(Ease::InQuart)},
                   {"OutQuart", int(Ease::OutQuart)},     {"InOutQuart", int(Ease::InOutQuart)},
                   {"InQuint", int(Ease::InQuint)},       {"OutQuint", int(Ease::OutQuint)},
                   {"InOutQuint", int(Ease::InOutQuint)}, {"InExpo", int(Ease::InExpo)},
                   {"OutExpo", int(Ease::OutExpo)},       {"InOutExpo", int(Ease::InOutExpo)},
                   {"InCirc", int(Ease::InCirc)},         {"OutCirc", int(Ease::OutCirc)},
                   {"InOutCirc", int(Ease::InOutCirc)},   {"InElastic", int(Ease::InElastic)},
                   {"OutElastic", int(Ease::OutElastic)}, {"InOutElastic", int(Ease::InOutElastic)},
                   {"InBack", int(Ease::InBack)},         {"OutBack", int(Ease::OutBack)},
                   {"InOutBack", int(Ease::InOutBack)},   {"InBounce", int(Ease::InBounce)},
                   {"OutBounce", int(Ease::OutBounce)},   {"InOutBounce", int(Ease::InOutBounce)}});

}  // namespace engine
