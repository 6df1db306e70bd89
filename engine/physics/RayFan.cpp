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

// Which of the block's first `count` boxes the ray crosses within [0, maxDistance] (bit k for
// box k), by the query tree's own arithmetic, so both pass the same boxes.
template <class Block>
int CrossedBoxes(const Block& block, int count, const Vector3& origin, const Vector3& inv, float maxDistance) {
#if defined(__SSE2__)
  __m128 tmin = _mm_setzero_ps(), tmax = _mm_set1_ps(maxDistance);
  for (int a = 0; a < 3; ++a) {
    const __m128 o = _mm_set1_ps(origin[a]), i = _mm_set1_ps(inv[a]);
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.lo[a]), o), i);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.hi[a]), o), i);
    tmin = _mm_max_ps(tmin, _mm_min_ps(t1, t2));
    tmax = _mm_min_ps(tmax, _mm_max_ps(t1, t2));
  }
  return _mm_movemask_ps(_mm_cmple_ps(tmin, tmax)) & ((1 << count) - 1);
#else
  int mask = 0;
  for (int k = 0; k < count; ++k) {
    float tmin = 0, tmax = maxDistance;
    for (int a = 0; a < 3; ++a) {
      const float t1 = (block.lo[a][k] - origin[a]) * inv[a], t2 = (block.hi[a][k] - origin[a]) * inv[a];
      tmin = std::max(tmin, std::min(t1, t2));
      tmax = std::min(tmax, std::max(t1, t2));
    }
    mask |= int(tmin <= tmax) << k;
  }
  return mask;
#endif
}
}  // namespace

bool RayFan::SameAsPrevious(const Question& previous) const {
  static_assert(sizeof(Question) == 6 * 4 && sizeof(WorldShape) == 19 * 4, "compared bit for bit: no padding");
  return gathered_ && std::memcmp(&previous, &question_, sizeof(Question)) == 0 &&
         shapes_.size() == previousShapes_.size() &&
         std::memcmp(shapes_.data(), previousShapes_.data(), shapes_.size() * sizeof(WorldShape)) == 0 &&
         std::memcmp(blocks_.data(), previousBlocks_.data(), blocks_.size() * sizeof(BoxBlock)) == 0;
}

bool RayFan::Gather(const Vector3& origin, float reach, uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? world.queriesHitTriggers()
                                                                         : triggers == QueryTriggerInteraction::Collide;
  const Question previous = question_;
  question_ = {origin, reach, layerMask, hitTriggers ? 1u : 0u};
  triggers_ = triggers;
  shapes_.swap(previousShapes_);
  blocks_.swap(previousBlocks_);
  shapes_.clear();
  blocks_.clear();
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
      const size_t i = shapes_.size();
      shapes_.push_back(world.shapes_[size_t(id)]);
      if (i % 4 == 0) blocks_.emplace_back();
      BoxBlock& block = blocks_.back();
      for (int a = 0; a < 3; ++a) {
        block.lo[a][i % 4] = lo[a];
        block.hi[a][i % 4] = hi[a];
      }
    }
  }
}

bool RayFan::Cast(const Vector3& direction, float maxDistance, float& distance, Vector3& point) const {
  const Vector3& origin = question_.origin;
  if (!(maxDistance <= question_.reach)) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, maxDistance, question_.layerMask, triggers_)) return false;
    distance = hit.distance;
    point = hit.point;
    return true;
  }
  // The direction is made unit exactly as Raycast makes it, so the distances agree to the bit.
  const float length = std::sqrt(glm::dot(direction, direction));
  if (!(length > 1e-12f) || !(maxDistance >= 0)) return false;
  const Vector3 dir = direction / length;
  Vector3 inv;
  for (int i = 0; i < 3; ++i) inv[i] = std::fabs(dir[i]) > 1e-20f ? 1.0f / dir[i] : std::copysign(1e30f, dir[i]);
  float best = maxDistance;
  bool found = false;
  const int shapeCount = int(shapes_.size());
  for (int base = 0; base < shapeCount; base += 4) {
    int crossed = CrossedBoxes(blocks_[size_t(base / 4)], std::min(4, shapeCount - base), origin, inv, maxDistance);
    while (crossed != 0) {
      const int k = std::countr_zero(unsigned(crossed));
      crossed &= crossed - 1;
      float t;
      Vector3 normal;
      if (RayHitsShape(shapes_[size_t(base + k)], origin, dir, best, t, normal)) {
        best = t;
        found = true;
      }
    }
  }
  if (!found) return false;
  distance = best;
  point = origin + dir * best;
  return true;
}

}  // namespace engine
