/*
 * Keeps fixed collider boxes in a Bullet tree and moving ones in a list, and builds the flat array
 * that queries walk. A change to a fixed leaf only raises flags; the next query then calls
 * Flatten, which lists the leaves, has BuildBinary split them into a binary tree and Collapse
 * merge that into four-child nodes. Both sets share layers_, indexed by collider id. Optimize
 * dirties the flat copy again, so it belongs after a batch of changes and before the queries that
 * follow.
 */
#include "engine/physics/ColliderTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
btDbvtVolume Volume(const Vector3& min, const Vector3& max) {
  return btDbvtVolume::FromMM(btVector3(min.x, min.y, min.z), btVector3(max.x, max.y, max.z));
}

void Tidy(btDbvt& tree, int& insertsSinceRebuild) {
  // A full rebuild needs more than 16 insertions that also exceed a quarter of the leaves: 17
  // insertions rebuild a tree of 60 leaves (68 > 60) but not one of 80. Below that the count is
  // kept and goes on growing.
  if (insertsSinceRebuild > 16 && insertsSinceRebuild * 4 > tree.m_leaves) {
    tree.optimizeTopDown();
    insertsSinceRebuild = 0;
  } else if (tree.m_leaves > 0) {
    tree.optimizeIncremental(1);
  }
}
}  // namespace

ColliderTree::Leaf ColliderTree::Insert(int id, const Vector3& min, const Vector3& max, bool moving, uint32_t layers,
                                        bool trigger) {
  if (size_t(id) >= layers_.size()) layers_.resize(size_t(id) + 1);
  // A solid collider gets zero trigger bits, so a triggers-only query rejects it with the same
  // mask test that filters layers.
  layers_[size_t(id)] = LeafLayers{layers, trigger ? layers : 0};
  if (moving) {
    if (size_t(id) >= movingSlot_.size()) movingSlot_.resize(size_t(id) + 1, -1);
    // The slot must be recorded before the push, while size() is still the index the new box will
    // get.
    movingSlot_[size_t(id)] = int(moving_.size());
    moving_.push_back(MovingBox{{min.x, min.y, min.z}, {max.x, max.y, max.z}, id});
    return {nullptr, id};
  }
  ++fixedInsertsSinceRebuild_;
  // fixedChanged_ asks Optimize for tidying, flatDirty_ asks the next query for a new flat copy.
  fixedChanged_ = flatDirty_ = true;
  return {fixed_.insert(Volume(min, max), reinterpret_cast<void*>(intptr_t(id))), -1};
}

void ColliderTree::Update(Leaf& leaf, const Vector3& min, const Vector3& max, bool moving) {
  if ((leaf.moving >= 0) != moving) {
    // The id and layers are copied out first because Remove resets the leaf and Insert writes the
    // layer entry again.
    const int id = leaf.moving >= 0 ? leaf.moving : IdOf(leaf.node);
    const LeafLayers layers = layers_[size_t(id)];
    Remove(leaf);
    leaf = Insert(id, min, max, moving, layers.all, layers.triggers != 0);
    return;
  }
  if (moving) {
    MovingBox& box = moving_[size_t(movingSlot_[size_t(leaf.moving)])];
    box = MovingBox{{min.x, min.y, min.z}, {max.x, max.y, max.z}, leaf.moving};
    return;
  }
  btDbvtVolume volume = Volume(min, max);
  fixed_.update(leaf.node, volume);
  fixedChanged_ = flatDirty_ = true;
}

void ColliderTree::SetLayers(int id, uint32_t layers, bool trigger) {
  if (size_t(id) >= layers_.size()) layers_.resize(size_t(id) + 1);
  const LeafLayers now{layers, trigger ? layers : 0};
  // Unchanged bits return early to spare a rebuild of the flat copy. Moving colliders never need
  // one here, as queries read their layers straight from layers_.
  if (layers_[size_t(id)].all == now.all && layers_[size_t(id)].triggers == now.triggers) return;
  layers_[size_t(id)] = now;
  // The flat copy holds the layers under each node.
  if (size_t(id) >= movingSlot_.size() || movingSlot_[size_t(id)] < 0) flatDirty_ = true;
}

void ColliderTree::Remove(Leaf& leaf) {
  if (!leaf) return;
  if (leaf.moving >= 0) {
    // In order: ray casts meet the moving colliders in the order they started to move.
    const int slot = movingSlot_[size_t(leaf.moving)];
    moving_.erase(moving_.begin() + slot);
    // Erasing shifts every later box down by one, so their slots are renumbered: removing slot 1
    // of 4 turns slots 2 and 3 into 1 and 2.
    for (size_t i = size_t(slot); i < moving_.size(); ++i) movingSlot_[size_t(moving_[i].id)] = int(i);
    movingSlot_[size_t(leaf.moving)] = -1;
  } else {
    fixed_.remove(leaf.node);
    fixedChanged_ = flatDirty_ = true;
  }
  leaf = Leaf{};
}

void ColliderTree::Optimize() {
  // The fixed tree only needs tidying after it changed; each tidying changes its layout.
  if (!fixedChanged_) return;
  Tidy(fixed_, fixedInsertsSinceRebuild_);
  fixedChanged_ = false;
  flatDirty_ = true;
}

void ColliderTree::Flatten() {
  flat_.clear();
  flatTriggers_.clear();
  flatItems_.clear();
  flatRootLeaf_ = -1;
  flatDirty_ = false;
  // With no fixed colliders flat_ stays empty and flatRootLeaf_ stays -1, which makes both queries
  // skip the fixed part.
  if (!fixed_.m_root) return;
  stack_.clear();
  stack_.push_back(fixed_.m_root);
  while (!stack_.empty()) {
    const btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (!node->isleaf()) {
      // The second child is pushed first so that the first is popped first, listing the leaves
      // from left to right.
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
  // A single leaf has no inner node to hold its box, so queries handle it through flatRootLeaf_.
  if (flatItems_.size() == 1) {
    flatRootLeaf_ = flatItems_[0].id;
  } else {
    binary_.clear();
    Collapse(BuildBinary(0, int(flatItems_.size())));
  }
  // The walks push without bounds checks. Each node visited takes one reference and adds at most
  // four, a net three, so 5 nodes need at most 16 places with the root, and 19 are reserved.
  flatRefStack_.resize(3 * flat_.size() + 4);
  flatEntryStack_.resize(3 * flat_.size() + 4);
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
    // An empty box has extents of -infinity, whose products would add up to +infinity; it counts
    // as zero instead. A 2 x 3 x 4 box gives 6 + 12 + 8 = 26.
    return dx < 0 ? 0 : dx * dy + dy * dz + dz * dx;
  }
};
}  // namespace

// Splits items [begin, end) where the surface area heuristic says (binned centres), or in the
// middle when the centres coincide; returns the child reference of the binary subtree.
int ColliderTree::BuildBinary(int begin, int end) {
  // Leaves are stored as ~id, so id 0 becomes -1 and id 5 becomes -6, leaving values from 0 up for
  // inner nodes. The range must not be empty.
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
      // The largest centre would land in bin 12, so it is clamped to 11. With lo 0 and extent 6,
      // centre 3 goes to bin 6.
      const int b = std::min(kBins - 1, int((item.centre[axis] - lo) / extent * kBins));
      bins[b].Grow(item.min, item.max);
      ++counts[b];
    }
    float rightArea[kBins];
    int rightCount[kBins];
    Bounds right;
    int n = 0;
    // Sweeping from the right first stores area and count of bins b to 11, so the left sweep can
    // price each split in one step.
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
      // A split with an empty side is skipped; the recursion relies on both halves holding an
      // item.
      if (n == 0 || rightCount[b + 1] == 0) continue;
      // Area times item count on each side: areas 10 and 20 with 3 and 2 items cost 30 + 40 = 70.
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
            // This must be the same bin formula as in the counting above, or a side counted as
            // filled could come out empty.
            return std::min(kBins - 1, int((item.centre[bestAxis] - lo) / extent * kBins)) <= bestBin;
          }) - flatItems_.data());
  }
  const int index = int(binary_.size());
  // The node takes its index before its children are built, which puts the root of the subtree
  // ahead of them.
  binary_.emplace_back();
  for (int k = 0; k < 2; ++k) {
    Bounds b;
    uint32_t layers = 0, triggers = 0;
    for (int i = k == 0 ? begin : mid; i < (k == 0 ? mid : end); ++i) {
      b.Grow(flatItems_[size_t(i)].min, flatItems_[size_t(i)].max);
      layers |= LayersOf(flatItems_[size_t(i)].id);
      triggers |= LayersOf(flatItems_[size_t(i)].id, true);
    }
    BinaryNode& node = binary_[size_t(index)];
    std::copy(b.min, b.min + 3, node.min[k]);
    std::copy(b.max, b.max + 3, node.max[k]);
    node.layers[k] = layers;
    node.triggers[k] = triggers;
  }
  const int first = BuildBinary(begin, mid);
  const int second = BuildBinary(mid, end);
  // Filled in by index only now, since the recursion grows binary_ and may move its nodes.
  binary_[size_t(index)].child[0] = first;
  binary_[size_t(index)].child[1] = second;
  return index;
}

// Turns the binary subtree under `binary` into four-child nodes, depth first: a node takes its
// binary children and, while it has room, opens the largest inner one among them into its two.
int32_t ColliderTree::Collapse(int32_t binary) {
  struct Slot {
    Bounds box;
    int32_t ref;
    uint32_t layers = 0, triggers = 0;
  };
  Slot slots[4];
  int count = 0;
  auto take = [&](const BinaryNode& n, int k) {
    slots[count].box.Grow(n.min[k], n.max[k]);
    slots[count].layers = n.layers[k];
    slots[count].triggers = n.triggers[k];
    slots[count++].ref = n.child[k];
  };
  take(binary_[size_t(binary)], 0);
  take(binary_[size_t(binary)], 1);
  while (count < 4) {
    int open = -1;
    for (int i = 0; i < count; ++i)
      if (slots[i].ref >= 0 && (open < 0 || slots[i].box.HalfArea() > slots[open].box.HalfArea())) open = i;
    if (open < 0) break;
    const BinaryNode& n = binary_[size_t(slots[open].ref)];
    // take grows the box already in a slot, so the opened slot is cleared, then swapped with the
    // last used one to keep the filled slots contiguous. Each opening adds one child net: 2, 3,
    // then 4.
    slots[open] = Slot{};
    --count;
    std::swap(slots[open], slots[count]);
    take(n, 0);
    take(n, 1);
  }
  const int32_t index = int32_t(flat_.size());
  flat_.emplace_back();
  flatTriggers_.emplace_back();
  for (int k = 0; k < 4; ++k) {
    FlatNode& f = flat_[size_t(index)];
    for (int a = 0; a < 3; ++a) {
      f.lo[a][k] = k < count ? slots[k].box.min[a] : INFINITY;
      f.hi[a][k] = k < count ? slots[k].box.max[a] : -INFINITY;
    }
    // ~0 would read as the leaf with id 0; the inverted box and zero layers are what keep queries
    // from following an unused slot.
    f.child[k] = k < count ? slots[k].ref : ~0;
    f.layers[k] = k < count ? slots[k].layers : 0;
    flatTriggers_[size_t(index)].k[k] = k < count ? slots[k].triggers : 0;
  }
  for (int k = 0; k < count; ++k)
    if (slots[k].ref >= 0) {
      // Until here the slot held an index into binary_; it is replaced by the child's place in
      // flat_. The node is looked up again afterwards because the recursion may reallocate flat_.
      const int32_t child = Collapse(slots[k].ref);
      flat_[size_t(index)].child[k] = child;
    }
  return index;
}

}  // namespace engine
