/*
 * Turns boxes and triangles into a packed Detour tile, and packed tiles into live meshes.
 * BuildTile checks the settings and converts them to cells, measures the level, then hands the
 * grid to BuildRegion, which runs Recast's stages in a fixed order, each consuming the result of
 * the one before. Boxes bypass Recast's triangle rasteriser: FillBox writes their spans straight
 * into the heightfield. Build is BuildTile followed by FromTile, so a tile kept by a caller can be
 * unpacked later without running Recast again.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keeps Recast's error messages for the caller.
class BuildContext : public rcContext {
 public:
  // Logging stays on because the error text comes from it; timers are off.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(message, size_t(length));
  }
};

// Recast's objects must go back through their matching free calls; these deleters let unique_ptr
// do that on every early return.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Gives "contours: reason" when Recast logged an error, and the bare step name otherwise.
std::string Fail(BuildContext& ctx, const char* step) {
  return std::string(step) + (ctx.errors.empty() ? "" : ": " + ctx.errors);
}

// Fills every column whose centre lies inside the box with one solid span from the box's bottom to
// its top there (an exact vertical slab test against the oriented box).
void FillBox(rcContext& ctx, rcHeightfield& hf, const NavMeshBuildInput::Box& box, unsigned char area,
             int flagMergeThreshold) {
  Vector3 extent;
  // Half the box's size along each world axis, summed from its three local axes. Half extents of
  // 2, 1, 2 turned 45 degrees about the vertical give about 2.83 along x.
  for (int j = 0; j < 3; ++j)
    extent[j] = std::fabs(box.axis[0][j]) * box.halfExtents.x + std::fabs(box.axis[1][j]) * box.halfExtents.y +
                std::fabs(box.axis[2][j]) * box.halfExtents.z;
  const float* bmin = hf.bmin;
  const float cs = hf.cs, ch = hf.ch;
  const float top = hf.bmax[1] - bmin[1];
  // These are candidate columns, clamped to the grid, so a box outside it gives an empty loop.
  // With bmin 0, cell 0.2, centre 1 and extent 0.45 the range is 2 to 7, but only columns 3 to 6
  // have their centres inside.
  const int x0 = std::max(0, int(std::floor((box.center.x - extent.x - bmin[0]) / cs)));
  const int x1 = std::min(hf.width - 1, int(std::floor((box.center.x + extent.x - bmin[0]) / cs)));
  const int z0 = std::max(0, int(std::floor((box.center.z - extent.z - bmin[2]) / cs)));
  const int z1 = std::min(hf.height - 1, int(std::floor((box.center.z + extent.z - bmin[2]) / cs)));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      // The column starts at height 0, so the parameter t, and with it lo and hi, is a world
      // height.
      const Vector3 column(bmin[0] + (float(x) + 0.5f) * cs, 0, bmin[2] + (float(z) + 0.5f) * cs);
      const Vector3 rel = column - box.center;
      float lo = -INFINITY, hi = INFINITY;
      bool inside = true;
      for (int i = 0; i < 3 && inside; ++i) {
        const float o = glm::dot(rel, box.axis[i]);  // the column is (x, t, z): o + t * d along axis i
        const float d = box.axis[i].y;
        const float h = box.halfExtents[i];
        // A level axis never crosses its slab along the column: the column is inside at every
        // height or at none, and dividing by d would blow up.
        if (std::fabs(d) < 1e-6f) {
          inside = std::fabs(o) <= h;
          continue;
        }
        // Heights where the column enters and leaves this slab; a downward axis gives them in
        // reverse, hence the swap. An upright box at height 3 with half height 1 has o = -3 and
        // gives 2 and 4.
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        inside = lo <= hi;
      }
      if (!inside) continue;
      const float ymin = lo - bmin[1], ymax = hi - bmin[1];
      if (ymax < 0 || ymin > top) continue;
      // Rounding outwards covers partly filled cells: with cell height 0.1, a box from 0.32 to
      // 0.58 takes cells 3 to 6. The minimum of smin + 1 keeps a very thin box one cell thick.
      const int smin = std::clamp(int(std::floor(ymin / ch)), 0, RC_SPAN_MAX_HEIGHT);
      const int smax = std::clamp(int(std::ceil(std::min(ymax, top) / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
      // When overlapping spans merge with tops within the threshold, Recast keeps the larger area
      // value, so walkable wins over null.
      rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, area, flagMergeThreshold);
    }
}

bool WalkableTop(const NavMeshBuildInput::Box& box, float maxSlopeDegrees) {
  float up = 0;
  // Any of the six faces may be the top, so the axis nearest to vertical decides. A box tipped 60
  // degrees about a level axis shows another face at 30 degrees, whose cosine 0.866 passes a 45
  // degree limit (0.707).
  for (const Vector3& a : box.axis) up = std::max(up, std::fabs(a.y));
  return up >= std::cos(glm::radians(maxSlopeDegrees));
}

void Grow(float* bmin, float* bmax, const NavMeshBuildInput::Box& box) {
  for (int j = 0; j < 3; ++j) {
    const float e = std::fabs(box.axis[0][j]) * box.halfExtents.x + std::fabs(box.axis[1][j]) * box.halfExtents.y +
                    std::fabs(box.axis[2][j]) * box.halfExtents.z;
    bmin[j] = std::min(bmin[j], box.center[j] - e);
    bmax[j] = std::max(bmax[j], box.center[j] + e);
  }
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                                   std::string& error) {
  std::vector<unsigned char> tile;
  if (!BuildTile(input, settings, tile, error)) return nullptr;
  return FromTile(tile, error);
}

std::unique_ptr<NavMeshData> NavMeshBuilder::FromTile(const std::vector<unsigned char>& tile, std::string& error) {
  // The mesh frees its tile through Detour's allocator and writes links into it, so it gets a copy
  // of its own and the caller's bytes stay reusable. Create takes over the copy, on failure too.
  auto* copy = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
  if (!copy) {
    error = "out of memory for the navigation mesh";
    return nullptr;
  }
  std::copy(tile.begin(), tile.end(), copy);
  return NavMeshData::Create(copy, int(tile.size()), error);
}

namespace {

// Settings turned into Recast's voxel terms, without the bounds; false with the reason when bad.
bool BaseConfig(const NavMeshBuildInput& input, const NavMeshBuildSettings& s, rcConfig& cfg, std::string& error) {
  if (input.floors.empty() && input.triangles.size() < 3) {
    error = "no walkable geometry";
    return false;
  }
  // The negated comparisons also reject NaN, which would pass a plain "<= 0" test.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 || s.agentMaxClimb < 0) {
    error = "cell size, cell height and agent height must be above 0, radius and climb not below 0";
    return false;
  }
  cfg = rcConfig{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding favours clearance: height and radius go up, climb goes down. A radius of 0.5 with
  // cells of 0.2 is 2.5 cells and becomes 3.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The setting is a width but Recast wants an area: 8 cells across becomes 64 cells.
  cfg.minRegionArea = s.minRegionArea * s.minRegionArea;
  cfg.mergeRegionArea = 20 * 20;
  // Six is also the most vertices Detour accepts for a polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * std::max(s.detailSampleDistance, 1.0f);
  cfg.detailSampleMaxError = cfg.ch;
  return true;
}

// The level's extent is its walkable geometry's (obstacles elsewhere do not matter), with room
// above the floor for the agent so that obstacles over it count.
void LevelBounds(const NavMeshBuildInput& input, const NavMeshBuildSettings& s, const rcConfig& cfg, float* bmin,
                 float* bmax) {
  for (int j = 0; j < 3; ++j) {
    bmin[j] = INFINITY;
    bmax[j] = -INFINITY;
  }
  // rcCalcBounds overwrites the bounds, so it has to run before Grow widens them with the floors.
  if (!input.vertices.empty()) rcCalcBounds(&input.vertices[0].x, int(input.vertices.size()), bmin, bmax);
  for (const auto& box : input.floors) Grow(bmin, bmax, box);
  bmax[1] += s.agentHeight + s.agentMaxClimb + cfg.ch;
  bmin[1] -= cfg.ch;
}

// Recast and Detour over the bounds and grid that `cfg` gives (a whole level, or one tile with its
// border). `empty` tells a region with nothing walkable from a failure.
bool BuildRegion(const NavMeshBuildInput& input, const NavMeshBuildSettings& s, const rcConfig& cfg, int tileX,
                 int tileY, std::vector<unsigned char>& out, bool& empty, std::string& error) {
  empty = false;
  BuildContext ctx;
  const int vertexCount = int(input.vertices.size());
  const int triangleCount = int(input.triangles.size() / 3);
  const float* verts = vertexCount > 0 ? &input.vertices[0].x : nullptr;
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = Fail(ctx, "heightfield");
    return false;
  }
  if (triangleCount > 0) {
    // Triangles too steep to walk on keep the null area but are still rasterised, so they stay
    // solid and block.
    std::vector<unsigned char> areas(size_t(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, input.triangles.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, input.triangles.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb)) {
      error = Fail(ctx, "rasterising");
      return false;
    }
  }
  for (const auto& box : input.floors)
    FillBox(ctx, *solid, box, WalkableTop(box, s.agentMaxSlope) ? RC_WALKABLE_AREA : RC_NULL_AREA, cfg.walkableClimb);
  // Obstacles must follow the floors. Recast raises a new span to an older, taller one before
  // comparing tops, so a floor added under an existing crate would make the crate's top walkable.
  for (const auto& box : input.obstacles) FillBox(ctx, *solid, box, RC_NULL_AREA, cfg.walkableClimb);
  // This filter makes low steps walkable again and would undo the ledge filter's work, so it runs
  // first.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
    error = Fail(ctx, "compact heightfield");
    return false;
  }
  // Later stages read only the compact form, so the large heightfield is released before they
  // allocate.
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) {
    error = Fail(ctx, "erosion");
    return false;
  }
  // Only watershed partitioning needs the distance field. The region ids made here are what the
  // contours are traced from.
  if (s.monotonePartitioning) {
    if (!rcBuildRegionsMonotone(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
      error = Fail(ctx, "regions");
      return false;
    }
  } else if (!rcBuildDistanceField(&ctx, *compact) ||
             !rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = Fail(ctx, "regions");
    return false;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = Fail(ctx, "contours");
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    error = Fail(ctx, "polygons");
    return false;
  }
  if (polys->npolys == 0) {
    empty = true;
    error = "nothing is walkable (the floor may be too narrow for the agent, or covered)";
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    error = Fail(ctx, "detail mesh");
    return false;
  }
  // Vertex indices are 16 bits wide with 0xffff reserved as "none"; Detour would refuse such a
  // mesh without saying why.
  if (polys->nverts >= 0xffff) {
    error = "too many polygon vertices for one navigation tile";
    return false;
  }
  // Detour finds nothing on polygons without flags: every walkable polygon gets the walk flag.
  for (int i = 0; i < polys->npolys; ++i) {
    if (polys->areas[i] == RC_WALKABLE_AREA) polys->areas[i] = 0;
    polys->flags[i] = NavMeshData::kWalkFlag;
  }

  // Zeroing leaves the off-mesh links, user id and layer unset, so none are packed.
  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes the agent in world units, unlike the cell counts in cfg: 2.0 here, not 20.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.tileX = tileX;
  params.tileY = tileY;
  params.buildBvTree = true;
  unsigned char* tile = nullptr;
  int tileSize = 0;
  if (!dtCreateNavMeshData(&params, &tile, &tileSize)) {
    error = "Detour could not pack the navigation mesh";
    return false;
  }
  // The tile moves into ordinary memory so that callers can store or compare it; Detour's own
  // block goes back through dtFree.
  out.assign(tile, tile + tileSize);
  dtFree(tile);
  return true;
}

}  // namespace

bool NavMeshBuilder::BuildTile(const NavMeshBuildInput& input, const NavMeshBuildSettings& s,
                               std::vector<unsigned char>& out, std::string& error) {
  rcConfig cfg;
  if (!BaseConfig(input, s, cfg, error)) return false;
  LevelBounds(input, s, cfg, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Widening before the multiplication keeps a huge grid from overflowing int. The limit equals
  // 8000 by 8000 cells, or 1600 units a side at cell size 0.2.
  if (int64_t(cfg.width) * cfg.height > 64'000'000) {
    error = "the level is too large for this cell size";
    return false;
  }
  bool empty = false;
  // The caller is not told about `empty`: a level with nothing walkable returns false like other
  // failures, with its reason in `error`.
  return BuildRegion(input, s, cfg, 0, 0, out, empty, error);
}

}  // namespace engine
