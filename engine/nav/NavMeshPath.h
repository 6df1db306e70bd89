#pragma once
// A path over the navigation mesh: the corners to walk through, start and end included.
//  - PathComplete: it reaches the destination; PathPartial: the destination cannot be reached and
//    the path ends at the closest reachable point; PathInvalid: no path (off the mesh, no mesh).
//  - Made by NavMeshAgent::CalculatePath or NavMesh::CalculatePath, followed with SetPath. Reusing
//    one path object keeps its storage.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  const std::vector<Vector3>& corners() const { return corners_; }
  NavMeshPathStatus status() const { return status_; }
  // Copies the corners into `out` (as many as fit) and returns how many the path has.
  int GetCornersNonAlloc(std::vector<Vector3>& out) const;
  void ClearCorners();
  // Length along the corners.
  float Length() const;

 private:
  friend class NavMeshData;
  friend class NavMeshAgent;
  friend class NavigationWorld;
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  uint64_t meshVersion_ = 0;  // the navigation meshes it was made on
};

}  // namespace engine
