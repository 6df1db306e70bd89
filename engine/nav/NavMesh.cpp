/*
 * Answers one-off navigation questions by snapping the given position to the nearest mesh point
 * and, for paths, searching on from there.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavigationWorld.h"

namespace engine::NavMesh {

bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int) {
  hit = NavMeshHit{};
  // Written as a negated test so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0)) return false;
  NavigationWorld::Location at;
  if (!NavigationWorld::Current().FindNearest(sourcePosition, Vector3(maxDistance), at)) return false;
  const float d = glm::distance(at.point, sourcePosition);
  // The search reaches maxDistance along each axis, so its corners lie farther out: with 3, a
  // point 3 away in both x and z is about 4.24 off and is refused.
  if (d > maxDistance) return false;
  hit.position = at.point;
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int, NavMeshPath& path) {
  const Vector3 extents(2.0f);
  NavigationWorld& world = NavigationWorld::Current();
  NavigationWorld::Location from;
  if (!world.FindNearest(sourcePosition, extents, from)) {
    path.ClearCorners();
    return false;
  }
  return world.FindPath(from, targetPosition, extents, path);
}

}  // namespace engine::NavMesh
