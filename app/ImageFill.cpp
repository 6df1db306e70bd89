/*
 * Builds the visible outline of a partly filled image. The amount is clamped and the origin
 * wrapped into 0..3; bars then become one rectangle, while the radial methods choose a pivot, a
 * start angle and a span for a common sweep. The sweep follows the square's edge from the start
 * ray to the end ray and adds the corners it passes, so the points come out in fan order.
 */
#include "app/ImageFill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

using engine::Vector2;
constexpr float kTau = 6.28318530718f;

// Where a ray from `from` (inside or on the unit square) along `dir` leaves it.
Vector2 ExitPoint(const Vector2& from, const Vector2& dir) {
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    // A ray that barely moves along this axis does not reach its edges, and the division would
    // blow up.
    if (std::fabs(dir[axis]) < 1e-7f) continue;
    const float bound = dir[axis] > 0 ? 1.0f : 0.0f;
    // The nearer crossing wins: from (0.5, 0.5) along (0.8, 0.6), x gives 0.625 and y 0.833, so
    // the ray leaves at (1, 0.875).
    t = std::min(t, std::max((bound - from[axis]) / dir[axis], 0.0f));
  }
  Vector2 p = from + dir * t;
  return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

Vector2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

void Sweep(const Vector2& pivot, float startAngle, float span, bool clockwise, std::vector<Vector2>& out) {
  const float sign = clockwise ? -1.0f : 1.0f;  // clockwise on a y-up screen turns the angle down
  out.push_back(pivot);
  out.push_back(ExitPoint(pivot, Direction(startAngle)));
  std::array<std::pair<float, Vector2>, 4> corners;
  int count = 0;
  for (const Vector2 c : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
    const Vector2 d = c - pivot;
    // A corner that is itself the pivot has no direction.
    if (glm::length(d) < 1e-6f) continue;
    float progress = std::fmod(sign * (std::atan2(d.y, d.x) - startAngle), kTau);
    if (progress < 0) progress += kTau;
    // Progress is the angle turned since the start. Corners lying on the first or last ray are
    // left out, since the exit points already cover them.
    if (progress > 1e-5f && progress < span - 1e-5f) corners[count++] = {progress, c};
  }
  std::sort(corners.begin(), corners.begin() + count, [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < count; ++i) out.push_back(corners[i].second);
  out.push_back(ExitPoint(pivot, Direction(startAngle + sign * span)));
}

void Bar(float u0, float u1, float v0, float v1, std::vector<Vector2>& out) {
  out.insert(out.end(), {Vector2(u0, v0), Vector2(u1, v0), Vector2(u1, v1), Vector2(u0, v1)});
}

}  // namespace

void FillFan(engine::FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out) {
  using engine::FillMethod;
  out.clear();
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  // The remainder of a negative number is negative in C++, so -1 needs the extra step to become 3.
  origin = ((origin % 4) + 4) % 4;
  const float quarter = kTau / 4;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin % 2 == 0) Bar(0, amount, 0, 1, out);
      else Bar(1 - amount, 1, 0, 1, out);
      return;
    case FillMethod::Vertical:
      if (origin % 2 == 0) Bar(0, 1, 0, amount, out);
      else Bar(0, 1, 1 - amount, 1, out);
      return;
    case FillMethod::Radial360: {
      // Bottom, right, top, left: the angle of the direction the sweep starts in.
      const float start[4] = {-quarter, 0, quarter, 2 * quarter};
      Sweep({0.5f, 0.5f}, start[origin], kTau * amount, clockwise, out);
      return;
    }
    case FillMethod::Radial180: {
      const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const float inward[4] = {quarter, 0, -quarter, 2 * quarter};
      // Clockwise sweeps start a quarter turn to the left of the inward direction.
      const float start = inward[origin] + (clockwise ? quarter : -quarter);
      // Origin 0, clockwise, amount 0.5: the sweep turns from 180 to 90 degrees and gives (0.5,
      // 0), (0, 0), (0, 1), (0.5, 1).
      Sweep(pivots[origin], start, kTau / 2 * amount, clockwise, out);
      return;
    }
    case FillMethod::Radial90: {
      const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float inward[4] = {quarter / 2, -quarter / 2, -3 * quarter / 2, 3 * quarter / 2};
      // Half a quarter turn off the diagonal puts the start on an edge: origin 0 clockwise begins
      // at 90 degrees, along the left side.
      const float start = inward[origin] + (clockwise ? quarter / 2 : -quarter / 2);
      Sweep(pivots[origin], start, quarter * amount, clockwise, out);
      return;
    }
  }
}

}  // namespace app
