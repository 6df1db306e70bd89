/*
 * Checks which geometry a nav mesh surface builds from and which slopes it accepts. Each test sets
 * up objects and the fixture's surface, calls BuildNavMesh, then judges it by the return value or
 * by path and position queries. Those queries read the mesh just built, so the build has to come
 * first.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/nav/NavFixture.h"

namespace nav_test {
namespace {

using SurfaceGeometry = NavTest;

struct SlopeCase {
  const char* name;
  float degrees;
  bool walkable;
};

class FloorSlopes : public NavTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(FloorSlopes, TiltedFloorsAreWalkedUpToTheSlopeLimit) {
  GameObject* ramp = Block("Ramp", Vector3(0, 0, 0), Vector3(10, 1, 10), 0);
  ramp->transform()->SetEulerAngles(Vector3(GetParam().degrees, 0, 0));
  surface->agentMaxSlope = 45;
  // At 60 degrees the only floor is over the limit of 45 and the build fails; at 180 the block's
  // underside faces up, level again, so it succeeds.
  EXPECT_EQ(surface->BuildNavMesh(), GetParam().walkable) << surface->lastError();
}

INSTANTIATE_TEST_SUITE_P(Cases, FloorSlopes,
                         ::testing::Values(SlopeCase{"Level", 0, true}, SlopeCase{"Gentle", 30, true},
                                           SlopeCase{"Steep", 60, false}, SlopeCase{"UpsideDown", 180, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceGeometry, MeshesOfFiltersCanStandInForColliders) {
  surface->useGeometry = NavMeshCollectGeometry::RenderMeshes;
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetLocalScale(Vector3(2, 1, 2));  // the built-in plane is 10 x 10
  ground->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Builtin(PrimitiveType::Plane));
  GameObject* wall = GameObject::Create("Wall");
  wall->SetLayer(kObstacleLayer);
  wall->transform()->SetPosition(Vector3(-2, 1, 0));
  wall->transform()->SetLocalScale(Vector3(16, 2, 1));  // the built-in box is 1 x 1 x 1
  wall->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Builtin(PrimitiveType::Box));
  Block("Collider", Vector3(0, 1, 5), Vector3(20, 2, 1), kObstacleLayer);  // colliders are not looked at now
  ASSERT_TRUE(surface->BuildNavMesh()) << surface->lastError();
  NavMeshPath path;
  // The wall covers x from -10 to 6 on ground reaching from -10 to 10, so the only way round is
  // past x = 6. The collider block would close the full width at z = 5, so a complete path also
  // shows that it was left out.
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 8), NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  float widest = 0;
  for (const Vector3& p : path.corners()) widest = std::max(widest, p.x);
  EXPECT_GT(widest, 6.4f);
}

TEST_F(SurfaceGeometry, ChildrenOnlyCollectsTheSurfacesOwnSubtree) {
  Ground();  // at the scene's root: not a child of the surface
  surface->collectObjects = CollectObjects::Children;
  // The surface has no children yet, so there is nothing to build from and the build reports
  // failure.
  EXPECT_FALSE(surface->BuildNavMesh());
  GameObject* floor = Block("Floor", Vector3(0, -0.5f, 30), Vector3(10, 1, 10), 0);
  floor->transform()->SetParent(surface->transform());
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 30), hit, 0.5f));
  // Ground is still in the scene, but the build did not collect it.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.5f));
}

}  // namespace
}  // namespace nav_test
