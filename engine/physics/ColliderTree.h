#pragma once
// Bounding boxes of the colliders in a dynamic AABB tree (Bullet's btDbvt), one leaf per collider,
// for ray casts, sphere overlaps and trigger pairs. The walks keep their stacks between calls, so a
// steady frame's queries allocate nothing.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ColliderTree {
 public:
  ColliderTree() = default;
  ColliderTree(const ColliderTree&) = delete;
  ColliderTree& operator=(const ColliderTree&) = delete;

  btDbvtNode* Insert(int id, const Vector3& min, const Vector3& max);
  // Moves a leaf; boxes of moving colliders are padded by `margin` so small moves cost nothing.
  void Update(btDbvtNode* leaf, const Vector3& min, const Vector3& max, float margin);
  void Remove(btDbvtNode* leaf);
  // Rebuilds the tree from scratch after many insertions (a level load); otherwise a little
  // incremental tidying per call.
  void Optimize();
  int LeafCount() const { return tree_.m_leaves; }

  static int IdOf(const btDbvtNode* leaf) { return int(reinterpret_cast<intptr_t>(leaf->data)); }

  // Calls visit(id) for every leaf whose box overlaps [min, max].
  template <class Visit>
  void QueryBox(const Vector3& min, const Vector3& max, Visit&& visit) {
    if (!tree_.m_root) return;
    stack_.clear();
    stack_.push_back(tree_.m_root);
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

  // Walks the leaves whose boxes the ray from `origin` along unit `dir` crosses within `maxDistance`,
  // nearer child first. visit(id, maxDistance) may shorten maxDistance (a closer hit was found),
  // which prunes the rest of the walk.
  template <class Visit>
  void QueryRay(const Vector3& origin, const Vector3& dir, float maxDistance, Visit&& visit) {
    if (!tree_.m_root) return;
    Vector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = std::fabs(dir[i]) > 1e-20f ? 1.0f / dir[i] : std::copysign(1e30f, dir[i]);
    rayStack_.clear();
    rayStack_.push_back({tree_.m_root, 0.0f});
    while (!rayStack_.empty()) {
      const RayEntry top = rayStack_.back();
      rayStack_.pop_back();
      if (top.entry > maxDistance) continue;
      const btDbvtNode* node = top.node;
      if (node->isleaf()) {
        visit(IdOf(node), maxDistance);
        continue;
      }
      float t0 = 0, t1 = 0;
      const bool hit0 = RayBox(node->childs[0], origin, inv, maxDistance, t0);
      const bool hit1 = RayBox(node->childs[1], origin, inv, maxDistance, t1);
      if (hit0 && hit1) {
        // The nearer child is popped first.
        if (t0 <= t1) {
          rayStack_.push_back({node->childs[1], t1});
          rayStack_.push_back({node->childs[0], t0});
        } else {
          rayStack_.push_back({node->childs[0], t0});
          rayStack_.push_back({node->childs[1], t1});
        }
      } else if (hit0) {
        rayStack_.push_back({node->childs[0], t0});
      } else if (hit1) {
        rayStack_.push_back({node->childs[1], t1});
      }
    }
  }

 private:
  struct RayEntry {
    const btDbvtNode* node;
    float entry;  // distance at which the ray enters the node's box
  };
  static bool RayBox(const btDbvtNode* node, const Vector3& origin, const Vector3& inv, float maxDistance,
                     float& entry) {
    const btVector3& mn = node->volume.Mins();
    const btVector3& mx = node->volume.Maxs();
    float tx1 = (mn.x() - origin.x) * inv.x, tx2 = (mx.x() - origin.x) * inv.x;
    float ty1 = (mn.y() - origin.y) * inv.y, ty2 = (mx.y() - origin.y) * inv.y;
    float tz1 = (mn.z() - origin.z) * inv.z, tz2 = (mx.z() - origin.z) * inv.z;
    const float tmin = std::max(std::max(std::min(tx1, tx2), std::min(ty1, ty2)), std::max(std::min(tz1, tz2), 0.0f));
    const float tmax = std::min(std::min(std::max(tx1, tx2), std::max(ty1, ty2)), std::min(std::max(tz1, tz2), maxDistance));
    entry = tmin;
    return tmin <= tmax;
  }

  btDbvt tree_;
  int insertsSinceRebuild_ = 0;
  std::vector<const btDbvtNode*> stack_;
  std::vector<RayEntry> rayStack_;
};

}  // namespace engine
