#include "engine/physics/RayFan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kReachPadding = 1e-3f;  // world units

// Equal element for element, bit for bit (empty lists included: their storage may be none).
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

bool RayFan::SameAsPrevious(const Question& previous) const {
  static_assert(sizeof(Question) == 6 * 4 && sizeof(WorldShape) == 19 * 4, "compared bit for bit: no padding");
  return gathered_ && std::memcmp(&previous, &question_, sizeof(Question)) == 0 && SameBits(shapes_, previousShapes_) &&
         SameBits(boxes_, previousBoxes_);
}

bool RayFan::Gather(const Vector3& origin, float reach, uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? world.queriesHitTriggers()
                                                                         : triggers == QueryTriggerInteraction::Collide;
  const Question previous = question_;
  question_ = {origin, reach, layerMask, hitTriggers ? 1u : 0u};
  triggers_ = triggers;
  shapes_.swap(previousShapes_);
  boxes_.swap(previousBoxes_);
  shapes_.clear();
  boxes_.clear();
  if (reach >= 0) GatherFrom(world, hitTriggers);
  const bool changed = !SameAsPrevious(previous);
  gathered_ = true;
  return changed;
}

void RayFan::GatherFrom(PhysicsWorld& world, bool hitTriggers) {
  const Vector3& origin = question_.origin;
  const float reach = question_.reach;
  const uint32_t layerMask = question_.layerMask;
  world.SyncQueriesIfNeeded();
  // Every point of a ray within reach lies in this box; it is widened a little so that no
  // rounding of the rays' own arithmetic can reach a box left out.
  const Vector3 min = origin - Vector3(reach + kReachPadding), max = origin + Vector3(reach + kReachPadding);
  const PhysicsWorld::RayFilter* filters = world.rayFilters_.data();
  world.tree_.QueryBox(min, max, layerMask, false, [&](int id) {
    const PhysicsWorld::RayFilter f = filters[id];
    if (!(f.layerBit & layerMask) || (f.trigger && !hitTriggers)) return;
    const WorldShape& shape = world.shapes_[size_t(id)];
    shapes_.push_back(shape);
    // The tree holds each collider's box as its shape's bounds, so these are the boxes a ray
    // cast through the tree tests.
    Vector3 lo, hi;
    shape.Bounds(lo, hi);
    RelativeBox& box = boxes_.emplace_back();
    for (int a = 0; a < 3; ++a) {
      box.lo[a] = lo[a] - origin[a];
      box.hi[a] = hi[a] - origin[a];
    }
  });
}

RayFan::Hit RayFan::Cast(const Vector3& direction, float maxDistance) const {
  Hit hit;
  Cast(std::span<const Vector3>(&direction, 1), maxDistance, std::span<Hit>(&hit, 1));
  return hit;
}

void RayFan::Cast(std::span<const Vector3> directions, float maxDistance, std::span<Hit> hits) const {
  const size_t count = std::min(directions.size(), hits.size());
  if (!(maxDistance <= question_.reach)) {
    for (size_t i = 0; i < count; ++i) {
      RaycastHit hit;
      const bool found =
          Physics::Raycast(question_.origin, directions[i], hit, maxDistance, question_.layerMask, triggers_);
      hits[i] = found ? Hit{true, hit.distance, hit.point} : Hit{};
    }
    return;
  }
  if (boxes_.empty()) {  // nothing in reach: every ray misses
    std::fill(hits.begin(), hits.begin() + std::ptrdiff_t(count), Hit{});
    return;
  }
  for (size_t i = 0; i < count; i += 4) CastFour(&directions[i], int(std::min<size_t>(4, count - i)), maxDistance, &hits[i]);
}

void RayFan::CastFour(const Vector3* directions, int count, float maxDistance, Hit* hits) const {
  // Each ray's unit direction and its inverse, lane k for ray k, made exactly as Raycast and the
  // tree make them (four-wide square roots and divisions round as single ones do), so the boxes
  // passed and the distances found agree to the bit.
  alignas(16) float unit[3][4];
  int live = 0;  // the rays worth testing: a direction, a length
#if defined(__SSE2__)
  __m128 axis[3];
  for (int a = 0; a < 3; ++a)
    axis[a] = _mm_setr_ps(directions[0][a], directions[std::min(1, count - 1)][a], directions[std::min(2, count - 1)][a],
                          directions[std::min(3, count - 1)][a]);
  const __m128 length = _mm_sqrt_ps(
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(axis[0], axis[0]), _mm_mul_ps(axis[1], axis[1])), _mm_mul_ps(axis[2], axis[2])));
  live = _mm_movemask_ps(_mm_cmpgt_ps(length, _mm_set1_ps(1e-12f)));
  const __m128 sign = _mm_set1_ps(-0.0f);
  __m128 inv[3];
  for (int a = 0; a < 3; ++a) {
    const __m128 u = _mm_div_ps(axis[a], length);
    const __m128 steep = _mm_cmpgt_ps(_mm_andnot_ps(sign, u), _mm_set1_ps(1e-20f));
    const __m128 flat = _mm_or_ps(_mm_and_ps(u, sign), _mm_set1_ps(1e30f));  // copysign(1e30, u)
    inv[a] = _mm_or_ps(_mm_and_ps(steep, _mm_div_ps(_mm_set1_ps(1.0f), u)), _mm_andnot_ps(steep, flat));
    _mm_store_ps(unit[a], u);
  }
#else
  float inv[3][4];
  for (int k = 0; k < 4; ++k) {
    const Vector3& d = directions[std::min(k, count - 1)];
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    live |= int(length > 1e-12f) << k;
    for (int a = 0; a < 3; ++a) {
      unit[a][k] = d[a] / length;
      inv[a][k] = std::fabs(unit[a][k]) > 1e-20f ? 1.0f / unit[a][k] : std::copysign(1e30f, unit[a][k]);
    }
  }
#endif
  live &= maxDistance >= 0 ? (1 << count) - 1 : 0;
  float best[4] = {maxDistance, maxDistance, maxDistance, maxDistance};
  int found = 0;
  const Vector3& origin = question_.origin;
  for (size_t s = 0; s < boxes_.size() && live != 0; ++s) {
    const RelativeBox& box = boxes_[s];
    // The tree's slab test of this box, for the four rays at once.
    int crossed = 0;
#if defined(__SSE2__)
    __m128 tmin = _mm_setzero_ps(), tmax = _mm_set1_ps(maxDistance);
    for (int a = 0; a < 3; ++a) {
      const __m128 t1 = _mm_mul_ps(_mm_set1_ps(box.lo[a]), inv[a]), t2 = _mm_mul_ps(_mm_set1_ps(box.hi[a]), inv[a]);
      tmin = _mm_max_ps(tmin, _mm_min_ps(t1, t2));
      tmax = _mm_min_ps(tmax, _mm_max_ps(t1, t2));
    }
    crossed = _mm_movemask_ps(_mm_cmple_ps(tmin, tmax)) & live;
#else
    for (int k = 0; k < 4; ++k) {
      float tmin = 0, tmax = maxDistance;
      for (int a = 0; a < 3; ++a) {
        const float t1 = box.lo[a] * inv[a][k], t2 = box.hi[a] * inv[a][k];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
      }
      crossed |= int(tmin <= tmax) << k;
    }
    crossed &= live;
#endif
    while (crossed != 0) {
      const int k = std::countr_zero(unsigned(crossed));
      crossed &= crossed - 1;
      float t;
      Vector3 normal;
      if (RayHitsShape(shapes_[s], origin, Vector3(unit[0][k], unit[1][k], unit[2][k]), best[k], t, normal)) {
        best[k] = t;
        found |= 1 << k;
      }
    }
  }
  for (int k = 0; k < count; ++k) {
    if ((found >> k) & 1) hits[k] = Hit{true, best[k], origin + Vector3(unit[0][k], unit[1][k], unit[2][k]) * best[k]};
    else hits[k] = Hit{};
  }
}

}  // namespace engine
