#pragma once
// Bounding boxes of the colliders, one leaf per collider, for ray casts, sphere overlaps and trigger
// pairs. Fixed colliders sit in a dynamic AABB tree (Bullet's btDbvt), walked through a flat copy:
// split by the surface area heuristic, collapsed to four children a node and laid out depth first in
// one array, each node holding its children's boxes and the layers found under each (of all its
// colliders, and of its triggers apart); the copy is
// made again only when a fixed collider changes (a level load). The few colliders that move with
// bodies keep their exact boxes in a plain list, tested one by one, layer first.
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

class ColliderTree {
 public:
  struct Leaf {
    btDbvtNode* node = nullptr;  // a fixed leaf
    int moving = -1;             // the id of a moving leaf
    explicit operator bool() const { return node != nullptr || moving >= 0; }
  };

  ColliderTree() = default;
  ColliderTree(const ColliderTree&) = delete;
  ColliderTree& operator=(const ColliderTree&) = delete;

  // `layers` holds the leaf's layer bit: box queries pass by whole subtrees on no layer asked for.
  Leaf Insert(int id, const Vector3& min, const Vector3& max, bool moving, uint32_t layers, bool trigger);
  // Moves a leaf, into the other set when it starts or stops moving.
  void Update(Leaf& leaf, const Vector3& min, const Vector3& max, bool moving);
  void SetLayers(int id, uint32_t layers, bool trigger);
  void Remove(Leaf& leaf);
  // Rebuilds a tree from scratch after many insertions (a level load); otherwise a little
  // incremental tidying of what changed.
  void Optimize();
  int LeafCount() const { return fixed_.m_leaves + int(moving_.size()); }

  // Calls visit(id) for every leaf on one of `layerMask`'s layers (and a trigger, if asked) whose box
  // overlaps [min, max], in no particular order.
  template <class Visit>
  void QueryBox(const Vector3& min, const Vector3& max, uint32_t layerMask, bool triggersOnly, Visit&& visit) {
    if (flatDirty_) Flatten();
    if (flatRootLeaf_ >= 0) {
      const FlatItem& item = flatItems_[0];
      if ((LayersOf(item.id, triggersOnly) & layerMask) && BoxesMeet(item.min, item.max, min, max)) visit(item.id);
    } else if (!flat_.empty()) {
      WalkFlatBox(min, max, layerMask, triggersOnly, visit);
    }
    for (const MovingBox& box : moving_)
      if ((LayersOf(box.id, triggersOnly) & layerMask) && BoxesMeet(box.min, box.max, min, max)) visit(box.id);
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
    // The moving colliders are few: a plain pass over their boxes, no tree walk.
    for (const MovingBox& box : moving_) {
      if (!accept(box.id)) continue;
      float entry = 0;
      if (RayBox(box.min, box.max, origin, inv, maxDistance, entry)) visit(box.id, maxDistance);
    }
  }

 private:
  // An inner node of the flat tree: the boxes of up to four children, per axis their minima
  // (lo) and maxima (hi) side by side, so one pass tests all four; 128 bytes, two cache lines.
  // A child reference >= 0 is an inner node, < 0 a leaf (~id). An unused slot has an inverted
  // box (lo = +inf, hi = -inf), which no ray crosses.
  // layers[k] holds the layer bits found under child k (0 for an unused slot); the trigger layers of
  // each node sit apart (flatTriggers_, by the same index), as only trigger pairs ask for them.
  struct alignas(64) FlatNode {
    float lo[3][4], hi[3][4];
    int32_t child[4];
    uint32_t layers[4];
  };
  static_assert(sizeof(FlatNode) == 128);
  struct alignas(16) ChildLayers {
    uint32_t k[4];
  };
  struct LeafLayers {
    uint32_t all = 0, triggers = 0;
  };

  struct MovingBox {
    float min[3], max[3];
    int id;
  };

  uint32_t LayersOf(int id, bool triggersOnly = false) const {
    if (size_t(id) >= layers_.size()) return 0;
    return triggersOnly ? layers_[size_t(id)].triggers : layers_[size_t(id)].all;
  }
  // The test of the btDbvt walk this replaced: apart unless no axis separates them.
  static bool BoxesMeet(const float* mn, const float* mx, const Vector3& min, const Vector3& max) {
    return !(mn[0] > max.x || mx[0] < min.x || mn[1] > max.y || mx[1] < min.y || mn[2] > max.z || mx[2] < min.z);
  }

  // Which of a node's four children on `layerMask` have boxes meeting [min, max] (bit k for child k).
  static int FlatChildrenMeeting(const FlatNode& n, const uint32_t* childLayers, const Vector3& min, const Vector3& max,
                                 uint32_t layerMask) {
#if defined(__SSE2__)
    __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_load_ps(n.lo[0]), _mm_set1_ps(max.x)),
                             _mm_cmplt_ps(_mm_load_ps(n.hi[0]), _mm_set1_ps(min.x)));
    apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(_mm_load_ps(n.lo[1]), _mm_set1_ps(max.y)),
                                       _mm_cmplt_ps(_mm_load_ps(n.hi[1]), _mm_set1_ps(min.y))));
    apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(_mm_load_ps(n.lo[2]), _mm_set1_ps(max.z)),
                                       _mm_cmplt_ps(_mm_load_ps(n.hi[2]), _mm_set1_ps(min.z))));
    const __m128i layers = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(childLayers)),
                                         _mm_set1_epi32(int32_t(layerMask)));
    const __m128i none = _mm_cmpeq_epi32(layers, _mm_setzero_si128());
    return ~_mm_movemask_ps(_mm_or_ps(apart, _mm_castsi128_ps(none))) & 15;
#else
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
      const float mn[3] = {n.lo[0][k], n.lo[1][k], n.lo[2][k]}, mx[3] = {n.hi[0][k], n.hi[1][k], n.hi[2][k]};
      if ((childLayers[k] & layerMask) && BoxesMeet(mn, mx, min, max)) mask |= 1 << k;
    }
    return mask;
#endif
  }

  template <class Visit>
  void WalkFlatBox(const Vector3& min, const Vector3& max, uint32_t layerMask, bool triggersOnly, Visit& visit) {
    int32_t* refs = flatRefStack_.data();  // a node adds at most four and takes one
    int top = 0;
    refs[top++] = 0;
    while (top > 0) {
      const int32_t ref = refs[--top];
      const FlatNode& node = flat_[size_t(ref)];
      const uint32_t* childLayers = triggersOnly ? flatTriggers_[size_t(ref)].k : node.layers;
      for (int mask = FlatChildrenMeeting(node, childLayers, min, max, layerMask); mask != 0; mask &= mask - 1) {
        const int32_t child = node.child[std::countr_zero(unsigned(mask))];
        if (child < 0) visit(int(~child));
        else refs[top++] = child;
      }
    }
  }

  static int IdOf(const btDbvtNode* leaf) { return int(reinterpret_cast<intptr_t>(leaf->data)); }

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
    uint32_t layers[2], triggers[2];
  };
  void Flatten();
  int BuildBinary(int begin, int end);
  int32_t Collapse(int32_t binary);

  btDbvt fixed_;
  std::vector<MovingBox> moving_;  // in the order they started to move
  std::vector<int> movingSlot_;    // by id: the place in moving_, -1 for none
  std::vector<LeafLayers> layers_;  // by id
  int fixedInsertsSinceRebuild_ = 0;
  bool fixedChanged_ = false;  // since the last tidying
  bool flatDirty_ = true;
  std::vector<FlatNode> flat_;  // inner nodes, the root first
  std::vector<ChildLayers> flatTriggers_;
  std::vector<FlatItem> flatItems_;
  std::vector<BinaryNode> binary_;
  int flatRootLeaf_ = -1;       // the id when the fixed tree is a single leaf
  std::vector<const btDbvtNode*> stack_;
  std::vector<int32_t> flatRefStack_;
  std::vector<float> flatEntryStack_;
};

}  // namespace engine
