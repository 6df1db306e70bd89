#include "engine/physics/RayFan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kReachPadding = 1e-3f;  // world units

}  // namespace

bool RayFan::SameAsPrevious(const Question& previous) const {
  static_assert(sizeof(Question) == 6 * 4 && sizeof(WorldShape) == 19 * 4, "compared bit for bit: no padding");
  return gathered_ && std::memcmp(&previous, &question_, sizeof(Question)) == 0 &&
         shapes_.size() == previousShapes_.size() &&
         std::memcmp(shapes_.data(), previousShapes_.data(), shapes_.size() * sizeof(WorldShape)) == 0 &&
         std::memcmp(boxes_.data(), previousBoxes_.data(), boxes_.size() * sizeof(RelativeBox)) == 0;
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
  for (const btDbvt* tree : {&world.tree_.fixed_, &world.tree_.moving_}) {
    if (!tree->m_root) continue;
    stack_.clear();
    stack_.push_back(tree->m_root);
    while (!stack_.empty()) {
      const btDbvtNode* node = stack_.back();
      stack_.pop_back();
      const btVector3& lo = node->volume.Mins();
      const btVector3& hi = node->volume.Maxs();
      if (lo.x() > max.x || hi.x() < min.x || lo.y() > max.y || hi.y() < min.y || lo.z() > max.z || hi.z() < min.z)
        continue;
      if (!node->isleaf()) {
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
        continue;
      }
      const int id = int(reinterpret_cast<intptr_t>(node->data));
      const PhysicsWorld::RayFilter f = filters[id];
      if (!(f.layerBit & layerMask) || (f.trigger && !hitTriggers)) continue;
      shapes_.push_back(world.shapes_[size_t(id)]);
      RelativeBox& box = boxes_.emplace_back();
      for (int a = 0; a < 3; ++a) {
        box.lo[a] = lo[a] - origin[a];
        box.hi[a] = hi[a] - origin[a];
      }
    }
  }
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
  for (size_t i = 0; i < count; i += 4) CastFour(&directions[i], int(std::min<size_t>(4, count - i)), maxDistance, &hits[i]);
}

void RayFan::CastFour(const Vector3* directions, int count, float maxDistance, Hit* hits) const {
  // Each ray's unit direction and its inverse, made exactly as Raycast and the tree make them (the
  // four-wide square root and division round as the single ones do), so the boxes passed and the
  // distances found agree to the bit.
  float dir[3][4], inv[3][4];
  bool valid[4] = {false, false, false, false};
  for (int k = 0; k < 4; ++k) {
    const Vector3& d = directions[k < count ? k : 0];
    for (int a = 0; a < 3; ++a) dir[a][k] = d[a];
  }
#if defined(__SSE2__)
  {
    const __m128 x = _mm_loadu_ps(dir[0]), y = _mm_loadu_ps(dir[1]), z = _mm_loadu_ps(dir[2]);
    const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
    const int lengthOk = _mm_movemask_ps(_mm_cmpgt_ps(length, _mm_set1_ps(1e-12f)));
    const __m128 sign = _mm_set1_ps(-0.0f), huge = _mm_set1_ps(1e30f), one = _mm_set1_ps(1.0f);
    const __m128 axes[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
      const __m128 unit = _mm_div_ps(axes[a], length);
      const __m128 steep = _mm_cmpgt_ps(_mm_andnot_ps(sign, unit), _mm_set1_ps(1e-20f));
      const __m128 flat = _mm_or_ps(_mm_and_ps(unit, sign), huge);  // copysign(1e30, unit)
      _mm_storeu_ps(dir[a], unit);
      _mm_storeu_ps(inv[a], _mm_or_ps(_mm_and_ps(steep, _mm_div_ps(one, unit)), _mm_andnot_ps(steep, flat)));
    }
    for (int k = 0; k < 4; ++k) valid[k] = (lengthOk >> k) & 1;
  }
#else
  for (int k = 0; k < 4; ++k) {
    const float length = std::sqrt(dir[0][k] * dir[0][k] + dir[1][k] * dir[1][k] + dir[2][k] * dir[2][k]);
    valid[k] = length > 1e-12f;
    for (int a = 0; a < 3; ++a) {
      dir[a][k] /= length;
      inv[a][k] = std::fabs(dir[a][k]) > 1e-20f ? 1.0f / dir[a][k] : std::copysign(1e30f, dir[a][k]);
    }
  }
#endif
  int live = 0;
  for (int k = 0; k < count; ++k) live |= int(valid[k] && maxDistance >= 0) << k;
  float best[4] = {maxDistance, maxDistance, maxDistance, maxDistance};
  int found = 0;
  const Vector3& origin = question_.origin;
  for (size_t s = 0; s < boxes_.size() && live != 0; ++s) {
    const RelativeBox& box = boxes_[s];
    // The tree's slab test of this box for the four rays at once: which of them cross it within
    // [0, maxDistance].
    int crossed = 0;
#if defined(__SSE2__)
    {
      __m128 tmin = _mm_setzero_ps(), tmax = _mm_set1_ps(maxDistance);
      for (int a = 0; a < 3; ++a) {
        const __m128 i = _mm_loadu_ps(inv[a]);
        const __m128 t1 = _mm_mul_ps(_mm_set1_ps(box.lo[a]), i), t2 = _mm_mul_ps(_mm_set1_ps(box.hi[a]), i);
        tmin = _mm_max_ps(tmin, _mm_min_ps(t1, t2));
        tmax = _mm_min_ps(tmax, _mm_max_ps(t1, t2));
      }
      crossed = _mm_movemask_ps(_mm_cmple_ps(tmin, tmax)) & live;
    }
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
      if (RayHitsShape(shapes_[s], origin, Vector3(dir[0][k], dir[1][k], dir[2][k]), best[k], t, normal)) {
        best[k] = t;
        found |= 1 << k;
      }
    }
  }
  for (int k = 0; k < count; ++k) {
    if (!((found >> k) & 1)) {
      hits[k] = Hit{};
      continue;
    }
    const Vector3 unit(dir[0][k], dir[1][k], dir[2][k]);
    hits[k] = Hit{true, best[k], origin + unit * best[k]};
  }
}

}  // namespace engine
