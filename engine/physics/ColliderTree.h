#pragma once
// Bounding boxes of the colliders, one leaf per collider, for ray casts, sphere overlaps and trigger
// pairs. Two dynamic AABB trees (Bullet's btDbvt): one for fixed colliders, one for those that move
// with bodies. Ray casts walk the fixed colliders in a flat tree of their own, split by the surface
// area heuristic and laid out depth first in one array, each node a cache line holding both
// children's boxes; it is rebuilt only when a fixed collider changes (a level load). The few moving
// colliders are tested one by one, layer first.
// The walks keep their stacks between calls, so a steady frame's queries allocate nothing.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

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
  // An inner node of the flat tree with both children's boxes, in one cache line: one load gives
  // what the walk tests next. A child reference >= 0 is an inner node, < 0 a leaf (~id).
  // Per axis: the two children's minima, then their maxima, so both are tested at once.
  struct alignas(64) FlatNode {
    float x[4], y[4], z[4];
    int32_t child[2];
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

  // Pushes the children that the ray crosses, the nearer one last so that it is walked first.
  template <class Stack, class Node>
  static void PushChildren(Stack& stack, Node a, const float* amin, const float* amax, Node b, const float* bmin,
                           const float* bmax, const Vector3& origin, const Vector3& inv, float maxDistance) {
    float t0 = 0, t1 = 0;
    const bool hit0 = RayBox(amin, amax, origin, inv, maxDistance, t0);
    const bool hit1 = RayBox(bmin, bmax, origin, inv, maxDistance, t1);
    if (hit0 && hit1) {
      if (t0 <= t1) {
        stack.push_back({b, t1});
        stack.push_back({a, t0});
      } else {
        stack.push_back({a, t0});
        stack.push_back({b, t1});
      }
    } else if (hit0) {
      stack.push_back({a, t0});
    } else if (hit1) {
      stack.push_back({b, t1});
    }
  }

  // Both children's entry distances, as RayBox works them out (the same operations, two at a time).
  static void FlatChildEntries(const FlatNode& n, const Vector3& o, const Vector3& inv, float maxDistance, float* entry,
                               bool* hit) {
#if defined(__SSE2__)
    auto axis = [](const float* v, float origin, float invDir, __m128& nearT, __m128& farT) {
      const __m128 t = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(v), _mm_set1_ps(origin)), _mm_set1_ps(invDir));
      const __m128 swapped = _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 0, 3, 2));
      nearT = _mm_min_ps(t, swapped);  // lanes 0 and 1
      farT = _mm_max_ps(t, swapped);
    };
    __m128 nx, fx, ny, fy, nz, fz;
    axis(n.x, o.x, inv.x, nx, fx);
    axis(n.y, o.y, inv.y, ny, fy);
    axis(n.z, o.z, inv.z, nz, fz);
    const __m128 tmin = _mm_max_ps(_mm_max_ps(nx, ny), _mm_max_ps(nz, _mm_setzero_ps()));
    const __m128 tmax = _mm_min_ps(_mm_min_ps(fx, fy), _mm_min_ps(fz, _mm_set1_ps(maxDistance)));
    const int inside = _mm_movemask_ps(_mm_cmple_ps(tmin, tmax));
    entry[0] = _mm_cvtss_f32(tmin);
    entry[1] = _mm_cvtss_f32(_mm_shuffle_ps(tmin, tmin, _MM_SHUFFLE(1, 1, 1, 1)));
    hit[0] = inside & 1;
    hit[1] = (inside >> 1) & 1;
#else
    for (int k = 0; k < 2; ++k) {
      const float mn[3] = {n.x[k], n.y[k], n.z[k]};
      const float mx[3] = {n.x[k + 2], n.y[k + 2], n.z[k + 2]};
      hit[k] = RayBox(mn, mx, o, inv, maxDistance, entry[k]);
    }
#endif
  }

  template <class Visit>
  void WalkFlat(const Vector3& origin, const Vector3& inv, float& maxDistance, Visit& visit) {
    if (flatRootLeaf_ >= 0) {  // a tree of one leaf
      visit(flatRootLeaf_, maxDistance);
      return;
    }
    // Sized when the tree was built: a walk never holds more entries than the tree is deep, plus two.
    // References and distances sit apart so each load matches the store before it in size.
    int32_t* refs = flatRefStack_.data();
    float* entries = flatEntryStack_.data();
    int top = 0;
    const FlatNode* nodes = flat_.data();
    int32_t ref = 0;  // the node being walked, kept out of the stack
    for (;;) {
      if (ref >= 0) {
        const FlatNode& node = nodes[ref];
        float t[2];
        bool hit[2];
        FlatChildEntries(node, origin, inv, maxDistance, t, hit);
        if (hit[0] | hit[1]) {
          // The nearer child crossed is walked next; the farther, when both are, waits below.
          const int nearer = hit[0] & hit[1] ? int(t[1] < t[0]) : int(!hit[0]);
          const int farther = 1 - nearer;
          refs[top] = node.child[farther];
          entries[top] = t[farther];
          top += hit[0] & hit[1];
          ref = node.child[nearer];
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
  void Flatten();
  int BuildFlat(int begin, int end);

  btDbvt fixed_;
  btDbvt moving_;
  int fixedInsertsSinceRebuild_ = 0;
  int movingInsertsSinceRebuild_ = 0;
  bool fixedChanged_ = false;  // since the last tidying
  bool flatDirty_ = true;
  std::vector<FlatNode> flat_;  // inner nodes, the root first
  std::vector<FlatItem> flatItems_;
  int flatRootLeaf_ = -1;       // the id when the fixed tree is a single leaf
  std::vector<const btDbvtNode*> stack_;
  std::vector<int32_t> flatRefStack_;
  std::vector<float> flatEntryStack_;
  std::vector<const btDbvtNode*> movingLeaves_;  // leaves keep their nodes through updates
};

}  // namespace engine
