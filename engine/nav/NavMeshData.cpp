/*
 * Owns one Detour mesh and answers nearest-point, path and sliding queries on it. A caller first
 * gets a polygon reference from FindNearest, then passes it to FindPath or MoveAlongSurface, which
 * treat reference 0 as off the mesh. The query object and the two path buffers are reused by
 * successive calls, so calls on one mesh must not overlap.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourCommon.h>

#include <cmath>

namespace engine {

namespace {
// Detour takes points as three floats in a row, which relies on x, y and z lying together in
// Vector3.
const float* F(const Vector3& v) { return &v.x; }
float* F(Vector3& v) { return &v.x; }
}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::Create(unsigned char* tileData, int tileSize, std::string& error) {
  // Owned from the start, so each failed return below frees whatever was allocated; Detour's free
  // calls accept null.
  std::unique_ptr<NavMeshData> data(new NavMeshData());
  data->mesh_ = dtAllocNavMesh();
  data->query_ = dtAllocNavMeshQuery();
  if (!data->mesh_ || !data->query_) {
    dtFree(tileData);
    error = "out of memory for the navigation mesh";
    return nullptr;
  }
  // The mesh owns the tile only once this succeeds. Until then it is freed by hand; in the query
  // failure below, doing so would free it twice.
  if (dtStatusFailed(data->mesh_->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
    dtFree(tileData);
    error = "Detour refused the navigation mesh data";
    return nullptr;
  }
  if (dtStatusFailed(data->query_->init(data->mesh_, 4096))) {
    error = "Detour could not set up path queries";
    return nullptr;
  }
  data->filter_.setIncludeFlags(kWalkFlag);
  data->filter_.setExcludeFlags(0);
  data->polys_.resize(kMaxPathPolys);
  data->straight_.resize(kMaxCorners * 3);
  return data;
}

NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMeshData::PolygonCount() const {
  // The const pointer picks Detour's public getTile; the non-const overload is private.
  const dtNavMesh* m = mesh_;
  int count = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* tile = m->getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

bool NavMeshData::FindNearest(const Vector3& position, const Vector3& halfExtents, dtPolyRef& ref, Vector3& onMesh) {
  ref = 0;
  const dtStatus status = query_->findNearestPoly(F(position), F(halfExtents), &filter_, &ref, F(onMesh));
  // Success with reference 0 means nothing was found inside the extents.
  return dtStatusSucceed(status) && ref != 0;
}

bool NavMeshData::FindPath(dtPolyRef startRef, const Vector3& start, const Vector3& target, const Vector3& halfExtents,
                           NavMeshPath& path) {
  // Reset first, so that every false return leaves an empty, invalid path.
  path.corners_.clear();
  path.status_ = NavMeshPathStatus::PathInvalid;
  dtPolyRef endRef = 0;
  Vector3 end;
  if (startRef == 0 || !FindNearest(target, halfExtents, endRef, end)) return false;
  int polyCount = 0;
  const dtStatus status =
      query_->findPath(startRef, endRef, F(start), F(end), &filter_, polys_.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  // An unreachable target still succeeds in Detour, with a path to the nearest polygon it found,
  // so the last polygon is compared too.
  bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys_[size_t(polyCount - 1)] != endRef;
  if (partial) {
    // The target is out of reach: end at the closest point of the last polygon reached.
    Vector3 closest;
    if (dtStatusSucceed(query_->closestPointOnPoly(polys_[size_t(polyCount - 1)], F(end), F(closest), nullptr)))
      end = closest;
  }
  int cornerCount = 0;
  const dtStatus straight = query_->findStraightPath(F(start), F(end), polys_.data(), polyCount, straight_.data(),
                                                     nullptr, nullptr, &cornerCount, kMaxCorners);
  if (dtStatusFailed(straight) || cornerCount == 0) return false;
  if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;  // corners past the buffer are cut
  path.corners_.reserve(size_t(cornerCount));
  for (int i = 0; i < cornerCount; ++i)
    path.corners_.emplace_back(straight_[size_t(3 * i)], straight_[size_t(3 * i + 1)], straight_[size_t(3 * i + 2)]);
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

Vector3 NavMeshData::MoveAlongSurface(dtPolyRef& ref, const Vector3& from, const Vector3& to) {
  Vector3 result = from;
  dtPolyRef visited[16];
  int visitedCount = 0;
  if (ref == 0 || dtStatusFailed(query_->moveAlongSurface(ref, F(from), F(to), &filter_, F(result), visited,
                                                         &visitedCount, 16)))
    return from;
  // The last polygon visited is the one holding the result, and the height lookup below needs it.
  if (visitedCount > 0) ref = visited[visitedCount - 1];
  float height = result.y;
  // The slide does not follow the detail mesh's height, so y is looked up separately; if that
  // fails, the slide's own y stays.
  if (dtStatusSucceed(query_->getPolyHeight(ref, F(result), &height))) result.y = height;
  return result;
}

}  // namespace engine
