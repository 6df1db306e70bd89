#pragma once
// The walks over every level of the game's configuration that bake the levels' navigation meshes
// (--bake-navmeshes) and check a bake against the builder (--check-navmesh-bake). Both print, for
// each level, where its mesh came from and the longest frame from the level's load to its mesh.
#include "tools/sim/SimOptions.h"

namespace sim {

// Builds every level's mesh and writes them all to options.bakeNavMeshesTo. A game that does not
// start still gets a bake (an empty one: every mesh is then built at its load), so broken data
// shows in the validator and the tests, not as a failed build. 0 unless the file cannot be written.
int RunNavMeshBake(const SimOptions& options);
// 0 when every level's mesh comes from options.navMeshBake and every baked mesh is byte for byte
// what building its input gives now; 1 otherwise.
int RunNavMeshBakeCheck(const SimOptions& options);

}  // namespace sim
