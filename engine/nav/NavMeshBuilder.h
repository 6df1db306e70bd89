#pragma once
// Builds a navigation mesh with Recast from floor boxes, walkable triangles and obstacle boxes.
//  - Floors and walkable triangles whose slope is within the agent's limit can be walked on.
//  - Boxes are filled as solid columns, not just their surfaces: one span per cell column keeps the
//    build fast, and the floor under a wall or a crate is covered by it. Boxes no higher than the
//    agent's climb become steps it can walk onto.
//  - Erosion by the agent radius keeps the mesh that far from walls, edges and obstacles.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;     // world units
  float agentHeight = 2.0f;     // world units
  float agentMaxClimb = 0.4f;   // world units
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.2f;        // world units across; about a third to a half of the radius
  float cellHeight = 0.1f;      // world units up
  float edgeMaxLength = 12.0f;  // world units; longer polygon edges are split
  float edgeMaxError = 1.3f;    // cells; how far contour simplification may stray
  int minRegionArea = 8;        // cells across: smaller islands are dropped
  // Cells between height samples of the detail mesh. At least 1: the packaged Recast (1.5.1)
  // crashes in rcBuildPolyMeshDetail without samples.
  float detailSampleDistance = 6.0f;
  // Watershed gives the best polygons, monotone partitioning is the fastest.
  bool monotonePartitioning = false;
};

struct NavMeshBuildInput {
  struct Box {
    Vector3 center;
    Vector3 axis[3];  // unit world directions of the box's local axes
    Vector3 halfExtents;
  };
  // Solid floors: walkable on top when their most upward face is within the slope limit.
  std::vector<Box> floors;
  // Walkable surfaces given as triangles (meshes), world space; front (clockwise) faces up.
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three indices per triangle
  std::vector<Box> obstacles;
};

class NavMeshBuilder {
 public:
  // Null on failure (nothing walkable, too large a level, Recast errors) with the reason in `error`.
  static std::unique_ptr<NavMeshData> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                            std::string& error);
  // The same build, stopping at Detour's packed tile data; false on failure.
  static bool BuildTile(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                        std::vector<unsigned char>& tile, std::string& error);
  // A mesh of its own from packed tile data.
  static std::unique_ptr<NavMeshData> FromTile(const std::vector<unsigned char>& tile, std::string& error);
};

}  // namespace engine
