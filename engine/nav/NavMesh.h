#pragma once
// Queries on the navigation meshes of the current Runtime, for code without an agent.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

struct NavMeshHit {
  Vector3 position{0, 0, 0};  // the point found on the mesh
  float distance = 0;         // from the point asked about
  bool hit = false;
};

namespace NavMesh {
inline constexpr int AllAreas = -1;
// The mesh point nearest `sourcePosition` within `maxDistance`.
bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
// A path between the mesh points nearest the two positions (searched within 2 units across and up).
bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask, NavMeshPath& path);
}  // namespace NavMesh

}  // namespace engine
