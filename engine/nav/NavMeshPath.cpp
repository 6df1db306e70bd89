/*
 * Reads out and resets a path's corner list; a cleared path is PathInvalid with mesh version 0.
 */
#include "engine/nav/NavMeshPath.h"

#include <algorithm>

namespace engine {

int NavMeshPath::GetCornersNonAlloc(std::vector<Vector3>& out) const {
  // With 5 corners and 3 slots, 3 are copied and 5 is returned; `out` is never resized.
  const size_t n = std::min(out.size(), corners_.size());
  std::copy_n(corners_.begin(), n, out.begin());
  return int(corners_.size());
}

void NavMeshPath::ClearCorners() {
  corners_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
  meshVersion_ = 0;
}

float NavMeshPath::Length() const {
  float length = 0;
  for (size_t i = 1; i < corners_.size(); ++i) length += glm::distance(corners_[i - 1], corners_[i]);
  return length;
}

}  // namespace engine
