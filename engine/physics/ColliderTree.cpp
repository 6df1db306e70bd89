#include "engine/physics/ColliderTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
btDbvtVolume Volume(const Vector3& min, const Vector3& max) {
  return btDbvtVolume::FromMM(btVector3(min.x, min.y, min.z), btVector3(max.x, max.y, max.z));
}

void Tidy(btDbvt& tree, int& insertsSinceRebuild) {
  if (insertsSinceRebuild > 16 && insertsSinceRebuild * 4 > tree.m_leaves) {
    tree.optimizeTopDown();
    insertsSinceRebuild = 0;
  } else if (tree.m_leaves > 0) {
    tree.optimizeIncremental(1);
  }
}
}  // namespace

ColliderTree::Leaf ColliderTree::Insert(int id, const Vector3& min, const Vector3& max, bool moving) {
  void* data = reinterpret_cast<void*>(intptr_t(id));
  if (moving) {
    ++movingInsertsSinceRebuild_;
    btDbvtNode* node = moving_.insert(Volume(min, max), data);
    movingLeaves_.push_back(node);
    return {node, true};
  }
  ++fixedInsertsSinceRebuild_;
  fixedChanged_ = flatDirty_ = true;
  return {fixed_.insert(Volume(min, max), data), false};
}

void ColliderTree::Update(Leaf& leaf, const Vector3& min, const Vector3& max, bool moving, float margin) {
  if (leaf.moving != moving) {
    const int id = IdOf(leaf.node);
    Remove(leaf);
    leaf = Insert(id, min, max, moving);
    return;
  }
  btDbvt& tree = moving ? moving_ : fixed_;
  btDbvtVolume volume = Volume(min, max);
  bool changed = true;
  if (margin > 0) changed = tree.update(leaf.node, volume, margin);  // leaves the leaf alone while it still fits
  else tree.update(leaf.node, volume);
  if (!moving && changed) fixedChanged_ = flatDirty_ = true;
}

void ColliderTree::Remove(Leaf& leaf) {
  if (!leaf) return;
  if (leaf.moving) {
    moving_.remove(leaf.node);
    std::erase(movingLeaves_, leaf.node);
  } else {
    fixed_.remove(leaf.node);
    fixedChanged_ = flatDirty_ = true;
  }
  leaf = Leaf{};
}

void ColliderTree::Optimize() {
  Tidy(moving_, movingInsertsSinceRebuild_);
  // The fixed tree only needs tidying after it changed; each tidying changes its layout.
  if (!fixedChanged_) return;
  Tidy(fixed_, fixedInsertsSinceRebuild_);
  fixedChanged_ = false;
  flatDirty_ = true;
}

void ColliderTree::Flatten() {
  flat_.clear();
  flatItems_.clear();
  flatRootLeaf_ = -1;
  flatDirty_ = false;
  if (!fixed_.m_root) return;
  stack_.clear();
  stack_.push_back(fixed_.m_root);
  while (!stack_.empty()) {
    const btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (!node->isleaf()) {
      stack_.push_back(node->childs[1]);
      stack_.push_back(node->childs[0]);
      continue;
    }
    FlatItem item;
    for (int i = 0; i < 3; ++i) {
      item.min[i] = node->volume.Mins()[i];
      item.max[i] = node->volume.Maxs()[i];
      item.centre[i] = 0.5f * (item.min[i] + item.max[i]);
    }
    item.id = IdOf(node);
    flatItems_.push_back(item);
  }
  if (flatItems_.size() == 1) flatRootLeaf_ = flatItems_[0].id;
  else BuildFlat(0, int(flatItems_.size()));
  flatRefStack_.resize(flat_.size() + 3);
  flatEntryStack_.resize(flat_.size() + 3);
}

namespace {
struct Bounds {
  float min[3] = {INFINITY, INFINITY, INFINITY};
  float max[3] = {-INFINITY, -INFINITY, -INFINITY};
  void Grow(const float* mn, const float* mx) {
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], mn[i]);
      max[i] = std::max(max[i], mx[i]);
    }
  }
  float HalfArea() const {
    const float dx = max[0] - min[0], dy = max[1] - min[1], dz = max[2] - min[2];
    return dx < 0 ? 0 : dx * dy + dy * dz + dz * dx;
  }
};
}  // namespace

// Splits items [begin, end) where the surface area heuristic says (binned centres), or in the
// middle when the centres coincide; returns the child reference of the subtree.
int ColliderTree::BuildFlat(int begin, int end) {
  if (end - begin == 1) return ~flatItems_[size_t(begin)].id;
  constexpr int kBins = 12;
  Bounds centres;
  for (int i = begin; i < end; ++i) centres.Grow(flatItems_[size_t(i)].centre, flatItems_[size_t(i)].centre);
  int bestAxis = -1, bestBin = 0;
  float bestCost = INFINITY;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = centres.min[axis], extent = centres.max[axis] - lo;
    if (!(extent > 1e-6f)) continue;
    Bounds bins[kBins];
    int counts[kBins] = {};
    for (int i = begin; i < end; ++i) {
      const FlatItem& item = flatItems_[size_t(i)];
      const int b = std::min(kBins - 1, int((item.centre[axis] - lo) / extent * kBins));
      bins[b].Grow(item.min, item.max);
      ++counts[b];
    }
    float rightArea[kBins];
    int rightCount[kBins];
    Bounds right;
    int n = 0;
    for (int b = kBins - 1; b > 0; --b) {
      right.Grow(bins[b].min, bins[b].max);
      n += counts[b];
      rightArea[b] = right.HalfArea();
      rightCount[b] = n;
    }
    Bounds left;
    n = 0;
    for (int b = 0; b < kBins - 1; ++b) {
      left.Grow(bins[b].min, bins[b].max);
      n += counts[b];
      if (n == 0 || rightCount[b + 1] == 0) continue;
      const float cost = left.HalfArea() * float(n) + rightArea[b + 1] * float(rightCount[b + 1]);
      if (cost < bestCost) {
        bestCost = cost;
        bestAxis = axis;
        bestBin = b;
      }
    }
  }
  int mid = (begin + end) / 2;
  if (bestAxis >= 0) {
    const float lo = centres.min[bestAxis], extent = centres.max[bestAxis] - lo;
    auto* first = flatItems_.data() + begin;
    mid = int(std::partition(first, flatItems_.data() + end, [&](const FlatItem& item) {
            return std::min(kBins - 1, int((item.centre[bestAxis] - lo) / extent * kBins)) <= bestBin;
          }) - flatItems_.data());
  }
  const int index = int(flat_.size());
  flat_.emplace_back();
  for (int k = 0; k < 2; ++k) {
    Bounds b;
    for (int i = k == 0 ? begin : mid; i < (k == 0 ? mid : end); ++i) b.Grow(flatItems_[size_t(i)].min, flatItems_[size_t(i)].max);
    FlatNode& f = flat_[size_t(index)];
    f.x[k] = b.min[0], f.y[k] = b.min[1], f.z[k] = b.min[2];
    f.x[k + 2] = b.max[0], f.y[k + 2] = b.max[1], f.z[k + 2] = b.max[2];
  }
  const int first = BuildFlat(begin, mid);
  const int second = BuildFlat(mid, end);
  flat_[size_t(index)].child[0] = first;
  flat_[size_t(index)].child[1] = second;
  return index;
}

}  // namespace engine
