#include "engine/tween/PunchShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr int kMaxSwings = 200;

// A small generator local to one shake: the same seed gives the same directions every time the
// shape is evaluated, so nothing has to be stored per swing.
uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float Unit(uint32_t seed, uint32_t salt) { return float(Mix(seed * 0x9e3779b9U + salt) >> 8) / float(1 << 24); }

Vector3 AnyPerpendicular(const Vector3& v) {
  const Vector3 other = std::abs(v.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

Vector3 FirstDirection(uint32_t seed) {
  const float z = Unit(seed, 1) * 2 - 1;
  const float a = Unit(seed, 2) * 2 * std::numbers::pi_v<float>;
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Direction of swing k: roughly opposite to swing k - 1, turned by up to `randomness` degrees.
Vector3 NextDirection(const Vector3& previous, uint32_t seed, int k, float randomness) {
  const Vector3 back = -previous;
  const float angle = glm::radians((Unit(seed, 3 + 2 * uint32_t(k)) * 2 - 1) * randomness);
  const float spin = Unit(seed, 4 + 2 * uint32_t(k)) * 2 * std::numbers::pi_v<float>;
  const Vector3 axis = glm::angleAxis(spin, back) * AnyPerpendicular(back);
  return glm::normalize(glm::angleAxis(angle, axis) * back);
}
}  // namespace

int SwingCount(int vibrato, float duration) {
  const int swings = int(std::lround(2.0 * double(std::max(vibrato, 0)) * double(std::max(duration, 0.0f))));
  return std::clamp(swings, 2, kMaxSwings);
}

Vector3 PunchOffset(const Vector3& punch, float progress, int swings, float elasticity) {
  progress = std::clamp(progress, 0.0f, 1.0f);
  if (progress >= 1) return Vector3(0);
  const float phase = progress * float(swings);
  const int k = std::min(int(phase), swings - 1);
  const float decay = 1 - float(k) / float(swings);
  const float sign = (k % 2 == 0) ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
  return punch * (decay * sign * std::sin((phase - float(k)) * std::numbers::pi_v<float>));
}

Vector3 ShakeOffset(const Vector3& strength, float progress, int swings, float randomness, bool fadeOut, uint32_t seed) {
  progress = std::clamp(progress, 0.0f, 1.0f);
  if (progress >= 1) return Vector3(0);
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  const float phase = progress * float(swings);
  const int k = std::min(int(phase), swings - 1);
  // Swing k runs from point k - 1 to point k; point -1 and the last point are the rest position.
  Vector3 direction = FirstDirection(seed);
  Vector3 from(0), to(0);
  for (int i = 0; i <= k; ++i) {
    if (i > 0) direction = NextDirection(direction, seed, i, randomness);
    from = to;
    const float amplitude = fadeOut ? 1 - float(i) / float(swings) : 1.0f;
    to = i == swings - 1 ? Vector3(0) : direction * strength * amplitude;
  }
  return glm::mix(from, to, phase - float(k));
}

}  // namespace engine
