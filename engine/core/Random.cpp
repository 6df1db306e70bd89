/*
 * Draws integers, floats and vectors from one shared Mersenne Twister, so reseeding with the same
 * value replays the same raw numbers. Functions that reject and redraw use up a varying count of
 * them.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine::Random {

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(12345u);
  return gen;
}
}  // namespace

void InitState(uint32_t seed) { Generator().seed(seed); }

int Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because max - min can overflow int.
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // Rejection sampling keeps the draw exactly uniform and identical on every standard library.
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  uint64_t r;
  // For a span of 10 the limit is 4294967290; the six values from there up would favour remainders
  // 0 to 5.
  do r = Generator()(); while (r >= limit);
  return int(int64_t(min) + int64_t(r % span));
}

float value() { return float(Generator()()) / 4294967295.0f; }

float Range(float min, float max) { return min + (max - min) * value(); }

Vector3 insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vector3 onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    const float l = glm::length(v);
    // A tiny vector is redrawn, since its length is too small to divide by reliably.
    if (l > 1e-4f) return v / l;
  }
}

Vector2 insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

}  // namespace engine::Random
