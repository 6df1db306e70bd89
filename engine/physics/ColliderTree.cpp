#include "engine/physics/ColliderTree.h"

namespace engine {

namespace {
btDbvtVolume Volume(const Vector3& min, const Vector3& max) {
  return btDbvtVolume::FromMM(btVector3(min.x, min.y, min.z), btVector3(max.x, max.y, max.z));
}
}  // namespace

btDbvtNode* ColliderTree::Insert(int id, const Vector3& min, const Vector3& max) {
  ++insertsSinceRebuild_;
  return tree_.insert(Volume(min, max), reinterpret_cast<void*>(intptr_t(id)));
}

void ColliderTree::Update(btDbvtNode* leaf, const Vector3& min, const Vector3& max, float margin) {
  btDbvtVolume volume = Volume(min, max);
  if (margin > 0) tree_.update(leaf, volume, margin);  // leaves the leaf alone while it still fits
  else tree_.update(leaf, volume);
}

void ColliderTree::Remove(btDbvtNode* leaf) { tree_.remove(leaf); }

void ColliderTree::Optimize() {
  if (insertsSinceRebuild_ > 16 && insertsSinceRebuild_ * 4 > tree_.m_leaves) {
    tree_.optimizeTopDown();
    insertsSinceRebuild_ = 0;
  } else if (tree_.m_leaves > 0) {
    tree_.optimizeIncremental(1);
  }
}

}  // namespace engine
