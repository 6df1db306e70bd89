#pragma once
// Bounding boxes of the colliders, one leaf per collider, for ray casts, sphere overlaps and trigger
// pairs. Two dynamic AABB trees (Bullet's btDbvt): one for fixed colliders, one for those that move
// with bodies. Ray casts walk the fixed colliders in a flat tree of their own, split by the surface
// area heuristic, collapsed to four children a node and laid out depth first in one array, each
// node holding its children's boxes; it is rebuilt only when a fixed collider changes (a level
// load). The few moving colliders are tested one by one, layer first.
// The walks keep their stacks between calls, so a steady frame's queries allocate nothing.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RayFan;

class ColliderTree {
 public:
  struct Leaf {
    btDbvtNode* node = nullptr;
    bool moving = false;
    explicit operator bool() const { return node != nullptr; }
  };

  ColliderTree() = default;
  ColliderTree(const ColliderTree&) = delete;
  ColliderTree& operator=(const ColliderTree&) = delete;

  Leaf Insert(int id, const Vector3& min, const Vector3& max, bool moving);
  // Moves a leaf, into the other tree when it starts or stops moving; boxes of moving colliders
  // are padded by `margin` so small moves cost nothing.
  void Update(Leaf& leaf, const Vector3& min, const Vector3& max, bool moving, float margin);
  void Remove(Leaf& leaf);
  // Rebuilds a tree from scratch after many insertions (a level load); otherwise a little
  // incremental tidying of what changed.
  void Optimize();
  int LeafCount() const { return fixed_.m_leaves + moving_.m_leaves; }

  // Calls visit(id) for every leaf whose box overlaps [min, max].
  template <class Visit>
  void QueryBox(const Vector3& min, const Vector3& max, Visit&& visit) {
    QueryBox(fixed_, min, max, visit);
    QueryBox(moving_, min, max, visit);
  }

  // Walks the leaves whose boxes the ray from `origin` along unit `dir` crosses within `maxDistance`,
  // nearer child first, the fixed colliders before the moving ones. visit(id, maxDistance) may
  // shorten maxDistance (a closer hit was found), which prunes the rest of the walk.
  // accept(id) says first whether a moving collider is worth its box test at all.
  template <class Accept, class Visit>
  void QueryRay(const Vector3& origin, const Vector3& dir, float maxDistance, Accept&& accept, Visit&& visit) {
    Vector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = std::fabs(dir[i]) > 1e-20f ? 1.0f / dir[i] : std::copysign(1e30f, dir[i]);
    if (flatDirty_) Flatten();
    if (!flat_.empty() || flatRootLeaf_ >= 0) WalkFlat(origin, inv, maxDistance, visit);
    // The moving colliders are few: a plain pass over their leaves, no tree walk.
    for (const btDbvtNode* leaf : movingLeaves_) {
      const int id = IdOf(leaf);
      if (!accept(id)) continue;
      float entry = 0;
      if (RayBox(&leaf->volume.Mins()[0], &leaf->volume.Maxs()[0], origin, inv, maxDistance, entry))
        visit(id, maxDistance);
    }
  }

 private:
  friend class RayFan;  // gathers leaves with their boxes

  // An inner node of the flat tree: the boxes of up to four children, per axis their minima
  // (lo) and maxima (hi) side by side, so one pass tests all four; 128 bytes, two cache lines.
  // A child reference >= 0 is an inner node, < 0 a leaf (~id). An unused slot has an inverted
  // box (lo = +inf, hi = -inf), which no ray crosses.
  struct alignas(64) FlatNode {
    float lo[3][4], hi[3][4];
    int32_t child[4];
  };

  static int IdOf(const btDbvtNode* leaf) { return int(reinterpret_cast<intptr_t>(leaf->data)); }

  template <class Visit>
  void QueryBox(const btDbvt& tree, const Vector3& min, const Vector3& max, Visit& visit) {
    if (!tree.m_root) return;
    stack_.clear();
    stack_.push_back(tree.m_root);
    while (!stack_.empty()) {
      const btDbvtNode* node = stack_.back();
      stack_.pop_back();
      const btVector3& mn = node->volume.Mins();
      const btVector3& mx = node->volume.Maxs();
      if (mn.x() > max.x || mx.x() < min.x || mn.y() > max.y || mx.y() < min.y || mn.z() > max.z || mx.z() < min.z)
        continue;
      if (node->isleaf()) {
        visit(IdOf(node));
      } else {
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
      }
    }
  }

  static bool RayBox(const float* mn, const float* mx, const Vector3& origin, const Vector3& inv, float maxDistance,
                     float& entry) {
    const float tx1 = (mn[0] - origin.x) * inv.x, tx2 = (mx[0] - origin.x) * inv.x;
    const float ty1 = (mn[1] - origin.y) * inv.y, ty2 = (mx[1] - origin.y) * inv.y;
    const float tz1 = (mn[2] - origin.z) * inv.z, tz2 = (mx[2] - origin.z) * inv.z;
    const float tmin = std::max(std::max(std::min(tx1, tx2), std::min(ty1, ty2)), std::max(std::min(tz1, tz2), 0.0f));
    const float tmax = std::min(std::min(std::max(tx1, tx2), std::max(ty1, ty2)), std::min(std::max(tz1, tz2), maxDistance));
    entry = tmin;
    return tmin <= tmax;
  }

  // The per-ray constants of the flat walk: origin and inverse direction, and for
  // each axis where its near and far planes sit in a node (the minima first when the ray runs
  // towards +axis), so that no lane needs a min or max to sort its two planes.
  struct FlatRay {
    float origin[3], inv[3];
    int nearPlane[3], farPlane[3];
  };

  static FlatRay MakeFlatRay(const Vector3& origin, const Vector3& inv) {
    FlatRay r;
    for (int a = 0; a < 3; ++a) {
      r.origin[a] = origin[a];
      r.inv[a] = inv[a];
      const bool forward = !std::signbit(inv[a]);
      r.nearPlane[a] = (forward ? 0 : 12) + 4 * a;
      r.farPlane[a] = (forward ? 12 : 0) + 4 * a;
    }
    return r;
  }

  // Entry distances of a node's four children and which of them the ray crosses within
  // [0, maxDistance] (bit k for child k): RayBox's arithmetic, four at a time.
  static int FlatChildEntries(const FlatNode& n, const FlatRay& r, float maxDistance, float* entry) {
    const float* planes = &n.lo[0][0];
#if defined(__SSE2__)
    __m128 near[3], far[3];
    for (int a = 0; a < 3; ++a) {
      const __m128 o = _mm_set1_ps(r.origin[a]), inv = _mm_set1_ps(r.inv[a]);
      near[a] = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(planes + r.nearPlane[a]), o), inv);
      far[a] = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(planes + r.farPlane[a]), o), inv);
    }
    const __m128 tmin = _mm_max_ps(_mm_max_ps(near[0], near[1]), _mm_max_ps(near[2], _mm_setzero_ps()));
    const __m128 tmax = _mm_min_ps(_mm_min_ps(far[0], far[1]), _mm_min_ps(far[2], _mm_set1_ps(maxDistance)));
    _mm_storeu_ps(entry, tmin);
    return _mm_movemask_ps(_mm_cmple_ps(tmin, tmax));
#else
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
      float tmin = 0, tmax = maxDistance;
      for (int a = 0; a < 3; ++a) {
        tmin = std::max((planes[r.nearPlane[a] + k] - r.origin[a]) * r.inv[a], tmin);
        tmax = std::min((planes[r.farPlane[a] + k] - r.origin[a]) * r.inv[a], tmax);
      }
      entry[k] = tmin;
      mask |= int(tmin <= tmax) << k;
    }
    return mask;
#endif
  }

  template <class Visit>
  void WalkFlat(const Vector3& origin, const Vector3& inv, float& maxDistance, Visit& visit) {
    if (flatRootLeaf_ >= 0) {  // a tree of one leaf
      visit(flatRootLeaf_, maxDistance);
      return;
    }
    const FlatRay ray = MakeFlatRay(origin, inv);
    // Sized when the tree was built: a node leaves at most three children waiting.
    // References and distances sit apart so each load matches the store before it in size.
    int32_t* refs = flatRefStack_.data();
    float* entries = flatEntryStack_.data();
    int top = 0;
    const FlatNode* nodes = flat_.data();
    int32_t ref = 0;  // the node being walked, kept out of the stack
    for (;;) {
      if (ref >= 0) {
        const FlatNode& node = nodes[ref];
        float t[4];
        int mask = FlatChildEntries(node, ray, maxDistance, t);
        if (mask != 0) {
          // The nearest child crossed is walked next; the others wait, nearer ones above farther.
          int nearest = std::countr_zero(unsigned(mask));
          mask &= mask - 1;
          const int base = top;
          while (mask != 0) {
            const int k = std::countr_zero(unsigned(mask));
            mask &= mask - 1;
            int far = k;
            if (t[k] < t[nearest]) far = nearest, nearest = k;
            int i = top++;
            for (; i > base && entries[i - 1] < t[far]; --i) {
              refs[i] = refs[i - 1];
              entries[i] = entries[i - 1];
            }
            refs[i] = node.child[far];
            entries[i] = t[far];
          }
          ref = node.child[nearest];
          continue;
        }
      } else {
        visit(int(~ref), maxDistance);
      }
      // Next: the latest waiting child that the ray still reaches.
      while (top > 0 && entries[top - 1] > maxDistance) --top;
      if (top == 0) break;
      ref = refs[--top];
    }
  }

  struct FlatItem {
    float min[3], max[3], centre[3];
    int id;
  };
  // A node of the binary surface-area tree that the flat tree is collapsed from.
  struct BinaryNode {
    float min[2][3], max[2][3];
    int32_t child[2];
  };
  void Flatten();
  int BuildBinary(int begin, int end);
  int32_t Collapse(int32_t binary);

  btDbvt fixed_;
  btDbvt moving_;
  int fixedInsertsSinceRebuild_ = 0;
  int movingInsertsSinceRebuild_ = 0;
  bool fixedChanged_ = false;  // since the last tidying
  bool flatDirty_ = true;
  std::vector<FlatNode> flat_;  // inner nodes, the root first
  std::vector<FlatItem> flatItems_;
  std::vector<BinaryNode> binary_;
  int flatRootLeaf_ = -1;       // the id when the fixed tree is a single leaf
  std::vector<const btDbvtNode*> stack_;
  std::vector<int32_t> flatRefStack_;
  std::vector<float> flatEntryStack_;
  std::vector<const btDbvtNode*> movingLeaves_;  // leaves keep their nodes through updates
};

}  // namespace engine
