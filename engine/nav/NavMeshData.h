#pragma once
// One built navigation mesh (a single Detour tile) with its query object. Guards against Detour's
// quiet failures: a nearest-polygon search that "succeeds" with reference 0, destinations off the
// mesh, partial paths and corner buffers that are too small.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshData {
 public:
  static constexpr unsigned short kWalkFlag = 1;
  static constexpr int kMaxPathPolys = 2048;
  static constexpr int kMaxCorners = 512;

  // Takes Detour tile data made by dtCreateNavMeshData (freed with the mesh). Null on failure,
  // with the reason in `error`.
  static std::unique_ptr<NavMeshData> Create(unsigned char* tileData, int tileSize, std::string& error);
  ~NavMeshData();

  // The polygon nearest to `position` within `halfExtents` (world units) and the closest point on
  // it; false when there is none.
  bool FindNearest(const Vector3& position, const Vector3& halfExtents, dtPolyRef& ref, Vector3& onMesh);
  // Corners from a point on polygon `startRef` to the point of the mesh nearest `target` (searched
  // within `halfExtents`). Fills `path` (status, corners); returns false for an invalid path.
  bool FindPath(dtPolyRef startRef, const Vector3& start, const Vector3& target, const Vector3& halfExtents,
                NavMeshPath& path);
  // Slides from `from` (on `ref`) towards `to` along the mesh, stopping at its edges. Updates `ref`
  // to the polygon reached and returns the point, at the mesh's height there.
  Vector3 MoveAlongSurface(dtPolyRef& ref, const Vector3& from, const Vector3& to);

  int PolygonCount() const;
  const dtNavMesh& mesh() const { return *mesh_; }

 private:
  NavMeshData() = default;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  std::vector<dtPolyRef> polys_;
  std::vector<float> straight_;
};

}  // namespace engine
