// Vision cones: who is seen, when a sighting is a catch, how a catch and a kill change the cone,
// and the cone mesh with its rays and edges.
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "tests/player/GuardFactory.h"

using namespace testplayer;
using engine::Vector3;

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
// Yaw turns from +Z towards +X: 0 gives (0, height, distance) and 90 gives (distance, height, 0).
// Height is added on top, so a raised point lies further away than the given distance.
Vector3 AtYaw(float yawDegrees, float distance, float height = 0) {
  return Vector3(std::sin(yawDegrees * kDeg) * distance, height, std::cos(yawDegrees * kDeg) * distance);
}

// Most tests here put a guard at the origin and a player in or out of its cone, then load and
// start the level and run a frame, in that order, since a sighting before the start is no catch.
// The failures counter tells how often the level was lost.
class FieldOfViewWorld : public PlayerWorld {
 protected:
  // A standing guard at the origin looking along +Z that never turns.
  Sweeper Guard(const ConeSettings& cone = {}) {
    Game();
    return MakeSweeper(Vector3(0, 0, 0), 0, 0, 0, 90, PatrolRotation::Direction::TO_RIGHT, cone);
  }
  int Failures() const { return failures; }
  void CountFailures() {
    // Counts from this call on, so it has to come before the frame in which a catch may happen.
    Game().OnLevelFailed.AddCallback(this, [this](int) { ++failures; });
  }
  int failures = 0;
};
}  // namespace

TEST_F(FieldOfViewWorld, ATargetIsSeenStrictlyInsideTheHalfAngleInThreeDimensionsWithAClearLine) {
  // The cone reaches 10. A collider of radius 0.5 at 10.4 comes as near as 9.9, so it is seen.
  // Height counts in the angle: with a half angle of 30, the point (0, 3, 5) stands 31 degrees up
  // and is missed, while (0, 2, 5) stands 21.8 degrees up and is seen.
  struct Case {
    const char* what;
    Vector3 target;
    float angle;
    bool wall;
    bool seen;
  } cases[] = {
      {"straight ahead", AtYaw(0, 5), 90, false, true},
      {"just inside the half angle", AtYaw(44, 5), 90, false, true},
      {"exactly at the half angle", AtYaw(45, 5), 90, false, false},
      {"behind", AtYaw(180, 5), 90, false, false},
      {"position beyond the radius, collider inside it", AtYaw(0, 10.4f), 90, false, true},
      {"ahead but high above the cone's plane", Vector3(0, 3, 5), 60, false, false},
      {"ahead and a little above", Vector3(0, 2, 5), 60, false, true},
      {"behind a wall", AtYaw(0, 5), 90, true, false},
  };
  for (const Case& c : cases) {
    ConeSettings settings;
    settings.angle = c.angle;
    Sweeper s = Guard(settings);
    engine::GameObject* player = PlayerBody(c.target, 0.5f);
    engine::GameObject* wall = c.wall ? Wall(Vector3(0, 0, 2.5f), Vector3(4, 2, 0.2f)) : nullptr;
    // Loading again for each case also leaves the game over of the case before.
    LoadLevel();
    StartLevel();
    Frame();
    EXPECT_EQ(s.cone->m_PlayerSpotted, c.seen) << c.what;
    // Being spotted and losing the level must agree; a sighting that left the game running would
    // fail here.
    EXPECT_EQ(Game().GameState() == GameState::GAMEOVER, c.seen) << c.what;
    engine::Destroy(s.object);
    engine::Destroy(player);
    if (wall) engine::Destroy(wall);
    // A frame lets the destroyed objects go before the next case builds its own guard, player and
    // wall.
    Frame();
  }
}

// The solver's margin: how far a point is from being seen, zero exactly where a catch happens.
TEST_F(FieldOfViewWorld, DistanceOutOfSightIsTheLargestOfRangeSidewaysAndWallDepth) {
  // In each case at most one of the three margins is above zero. 60 degrees is 15 outside the half
  // angle of 45, so at distance 4 the way back to the cone's edge is 4 x sin 15, about 1.04.
  // Behind the guard the nearest point of the cone is its tip, so the whole distance counts. The
  // wall's near face is at 2.5 - 0.1 = 2.4, and 5 - 2.4 = 2.6.
  struct Case {
    const char* what;
    Vector3 point;
    float expected;
  } cases[] = {
      {"straight ahead", AtYaw(0, 5), 0},
      {"just inside the half angle", AtYaw(44, 5), 0},
      {"2 beyond the radius", AtYaw(0, 12), 2},
      {"15 degrees outside the half angle", AtYaw(60, 4), 4 * std::sin(15 * kDeg)},
      {"behind the guard: its whole distance", AtYaw(180, 3), 3},
      {"behind the wall, 2.6 past its near face", AtYaw(0, 5), 2.6f},
  };
  for (const Case& c : cases) {
    Sweeper s = Guard();
    // The description decides whether a wall is built, so a new case must use the word "wall" only
    // if it needs one.
    const bool wall = std::string(c.what).find("wall") != std::string::npos;
    engine::GameObject* block = wall ? Wall(Vector3(0, 0, 2.5f), Vector3(4, 2, 0.2f)) : nullptr;
    Frame();
    EXPECT_NEAR(s.cone->DistanceOutOfSight(c.point), c.expected, 0.02f) << c.what;
    engine::Destroy(s.object);
    if (block) engine::Destroy(block);
    Frame();
  }
  Sweeper s = Guard();
  // The same point gave 0 with a living cone. Without one no move brings it into sight, so the
  // distance is infinite.
  s.cone->DestroyFOV();
  EXPECT_TRUE(std::isinf(s.cone->DistanceOutOfSight(AtYaw(0, 5)))) << "a killed guard's cone";
}

TEST_F(FieldOfViewWorld, ASightingIsACatchOnlyWhileTheGameRunsAndOnlyOncePerCone) {
  Sweeper s = Guard();
  PlayerBody(AtYaw(0, 5));
  CountFailures();
  LoadLevel();
  Seconds(0.5f);  // PREGAME: seen, not caught
  EXPECT_FALSE(s.cone->m_PlayerSpotted);
  EXPECT_EQ(Failures(), 0);

  StartLevel();
  Frame();
  EXPECT_TRUE(s.cone->m_PlayerSpotted);
  EXPECT_EQ(Failures(), 1);
  EXPECT_FALSE(s.patrol->enabled());
  // The game remembers the guard by its patrol component, not by its cone.
  EXPECT_EQ(Game().GuardSpotter().Get(), s.patrol);
  EXPECT_EQ(s.cone->m_MeshRenderer->sharedMaterial(), &caughtFov);
  EXPECT_TRUE(s.cone->m_EmojiAngry->isPlaying());

  Game().ContinueLevel();  // the same cone, the game running again: no second catch
  StartLevel();
  Seconds(0.5f);
  EXPECT_EQ(Failures(), 1);
  // The player still stands in view, so a second catch would have ended the game again.
  EXPECT_EQ(Game().GameState(), GameState::GAMESTARTED);
}

TEST_F(FieldOfViewWorld, AConeWatchingDrawsTheNormalLookAndAfterTheLevelEndsSeesWithoutCatching) {
  Sweeper s = Guard();
  CountFailures();
  LoadLevel();
  StartLevel();
  Frame();
  EXPECT_EQ(s.cone->m_MeshRenderer->sharedMaterial(), &normalFov);
  Game().LevelComplete();
  // The player appears only after the level has ended, so there was nobody to catch while the game
  // ran.
  PlayerBody(AtYaw(0, 5));
  Seconds(0.5f);
  EXPECT_FALSE(s.cone->m_PlayerSpotted);
  EXPECT_EQ(Failures(), 0);
}

TEST_F(FieldOfViewWorld, GodModeIgnoresSightingsOnlyInsideTheDevelopmentEnvironment) {
  config.GodMode = true;
  // GodMode stays on in both rounds; only the editor flag differs, so it alone decides whether the
  // catch counts.
  for (bool editor : {true, false}) {
    engine::Application::SetEditor(editor);
    Sweeper s = Guard();
    engine::GameObject* player = PlayerBody(AtYaw(0, 5));
    LoadLevel();
    StartLevel();
    Frame();
    EXPECT_EQ(s.cone->m_PlayerSpotted, !editor) << (editor ? "editor" : "built application");
    engine::Destroy(s.object);
    engine::Destroy(player);
    Frame();
  }
}

TEST_F(FieldOfViewWorld, AfterACatchTheConeMovesTowardsThirteenDegreesAtOneHundredTwentyPerSecond) {
  // One start is wider than 13 degrees and one narrower, so the cone has to close in one round and
  // open in the other.
  for (float start : {90.0f, 5.0f}) {
    ConeSettings settings;
    settings.angle = start;
    Sweeper s = Guard(settings);
    engine::GameObject* player = PlayerBody(AtYaw(0, 5));
    LoadLevel();
    StartLevel();
    Frame();  // the catch
    ASSERT_TRUE(s.cone->m_PlayerSpotted) << start;
    Seconds(0.25f);
    // In 0.25 seconds the cone turns 120 x 0.25 = 30 degrees, so 90 becomes about 60. From 5 only
    // 8 degrees are missing, which takes about 0.07 seconds, so it is already at 13.
    const float expected = start > 13 ? start - 30.0f : 13.0f;
    EXPECT_NEAR(s.cone->ViewAngle, expected, 0.6f) << start;
    Seconds(1.0f);
    // The longer way, 77 degrees, takes about 0.64 seconds. The exact comparison shows that the
    // angle stops on 13 instead of stepping over it and back.
    EXPECT_FLOAT_EQ(s.cone->ViewAngle, 13.0f) << start;
    engine::Destroy(s.object);
    engine::Destroy(player);
    Frame();
  }
}

TEST_F(FieldOfViewWorld, AnOpenConeCastsOneRayPerStepFromEdgeToEdgeAndFansItsMeshFromTheOrigin) {
  Sweeper s = Guard();  // 90 degrees at 0.5 rays per degree: 45 steps, 46 rays, no obstacle
  Frame();
  const engine::Mesh& mesh = *s.cone->viewMesh;
  EXPECT_EQ(mesh.name(), "View Mesh");
  // The origin plus 46 ray ends make 47 vertices, and each pair of neighbouring rays spans one
  // triangle, which makes 45.
  ASSERT_EQ(mesh.vertexCount(), 47);
  EXPECT_EQ(mesh.triangleCount(), 45);
  // Ray ends are pushed 0.1 forward in the guard's local space; the origin vertex is not.
  const Vector3 cutaway(0, 0, 0.1f);
  EXPECT_EQ(mesh.vertices()[0], Vector3(0, 0, 0));
  // Vertex i belongs to ray i - 1, at -45 + 2 x (i - 1) degrees. Vertex 24 is therefore at -45 +
  // 46 = 1 degree, and vertex 46 at the far edge.
  for (auto [index, yaw] : {std::pair{1, -45.0f}, {24, 1.0f}, {46, 45.0f}}) {
    const Vector3 expected = AtYaw(yaw, 10) + cutaway;
    EXPECT_NEAR(glm::distance(mesh.vertices()[size_t(index)], expected), 0.0f, 1e-3f) << "vertex " << index;
  }
  EXPECT_EQ(mesh.triangles()[0], 0);
  EXPECT_EQ(mesh.triangles()[1], 1);
  EXPECT_EQ(mesh.triangles()[2], 2);
}

TEST_F(FieldOfViewWorld, RaysFollowTheGuardsTurnAndTheMeshStaysInItsLocalSpace) {
  Game();
  Sweeper s = MakeSweeper(Vector3(3, 0, 3), 90, 0, 0, 90);  // looking along +X
  Frame();
  const engine::Mesh& mesh = *s.cone->viewMesh;
  // The guard stands elsewhere and looks along +X, yet the vertex is the same as for a guard at
  // the origin looking along +Z.
  EXPECT_NEAR(glm::distance(mesh.vertices()[1], AtYaw(-45, 10) + Vector3(0, 0, 0.1f)), 0.0f, 1e-3f);
  // ViewCast takes a world angle and gives a world point: 90 is +X, and 3 + 10 = 13.
  const FieldOfView::ViewCastInfo ahead = s.cone->ViewCast(90);
  EXPECT_FALSE(ahead.hit);
  EXPECT_NEAR(glm::distance(ahead.point, Vector3(13, 0, 3)), 0.0f, 1e-4f);
  // With false the angle counts from the guard's own heading, so 0 means +X here.
  EXPECT_NEAR(glm::distance(s.cone->DirFromAngle(0, false), Vector3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(FieldOfViewWorld, AWallCutsTheConeAndTheEdgeSearchPutsPointsOnBothSidesOfItsCorner) {
  Sweeper s = Guard();
  // A wall 0.2 thick whose corner nearest the cone's axis stands at x = 1.112, z = 5.1 (yaw
  // 12.3): rays from there to 45 degrees stop at it, so there is one edge, between the rays at
  // 11 and 13 degrees; four bisections end on either side of it.
  const float cornerX = 1.112f;
  // The centre lies half the width of 5 to the right of the corner, so the wall's left end stands
  // at cornerX and its depth runs from 4.9 to 5.1.
  Wall(Vector3(cornerX + 2.5f, 0, 5), Vector3(5, 2, 0.2f));
  Frame();
  const engine::Mesh& mesh = *s.cone->viewMesh;
  ASSERT_EQ(mesh.vertexCount(), 1 + 46 + 2);  // every ray plus both points of the one edge
  const float edgeYaw = std::atan2(cornerX, 5.1f) / kDeg;
  const Vector3 cutaway(0, 0, 0.1f);
  bool foundMiss = false, foundHit = false;
  // The fan's origin is in this list too, but after the shift it is 0.1 long and matches neither
  // test.
  for (const Vector3& v : mesh.vertices()) {
    const Vector3 p = v - cutaway;
    const float yaw = std::atan2(p.x, p.z) / kDeg;
    // Four halvings of the 2 degrees between the rays leave 2 / 16 = 0.125 degrees, so the last
    // miss must lie within 0.15 of the corner.
    if (std::fabs(glm::length(p) - 10) < 1e-3f && yaw < edgeYaw && yaw > edgeYaw - 0.15f) foundMiss = true;
    // The hit may lie on the wall's end face at cornerX, anywhere through its thickness, so z gets
    // the whole range from 4.9 to 5.1.
    if (p.z > 4.899f && p.z < 5.101f && p.x >= cornerX - 1e-3f && p.x < cornerX + 0.05f) foundHit = true;
  }
  EXPECT_TRUE(foundMiss) << "a ray end just beside the corner, at full length";
  EXPECT_TRUE(foundHit) << "a ray end on the wall just past its corner";
}

// A mesh is kept only while it would come out the same: any change to what the scan reads rebuilds
// it; changes out of the cone's reach or on other layers do not.
TEST_F(FieldOfViewWorld, AStillGuardAmongStillWallsKeepsItsMeshUntilSomethingInReachChanges) {
  Sweeper s = Guard();
  engine::GameObject* wall = Wall(Vector3(1, 0, 5), Vector3(3, 2, 0.2f));
  engine::GameObject* far = Wall(Vector3(0, 0, 30), Vector3(3, 2, 0.2f));
  engine::GameObject* crate = Wall(Vector3(-3, 0, 3), Vector3(1, 2, 1));
  crate->SetLayer(0);  // not an obstacle to this cone
  Frame();
  const engine::Mesh& mesh = *s.cone->viewMesh;
  uint64_t version = mesh.Version();
  std::vector<Vector3> vertices = mesh.vertices();
  // The version shows that nothing was rebuilt, and the vertices show that the content stayed the
  // same too.
  auto expectKept = [&](const char* what) {
    Frame();
    EXPECT_EQ(mesh.Version(), version) << what;
    EXPECT_EQ(mesh.vertices(), vertices) << what;
  };
  // Each rebuild becomes the new standard, so the next step is measured against the mesh just
  // before it. The steps build on each other, and their order matters.
  auto expectRebuilt = [&](const char* what) {
    Frame();
    EXPECT_NE(mesh.Version(), version) << what;
    EXPECT_NE(mesh.vertices(), vertices) << what;
    version = mesh.Version();
    vertices = mesh.vertices();
  };
  expectKept("nothing moved");
  far->transform()->SetPosition(Vector3(2, 0, 31));
  expectKept("a wall moved out of reach");
  // The crate is about 3.6 away, well in reach, so only its layer keeps it from mattering.
  crate->transform()->SetPosition(Vector3(-2, 0, 3));
  expectKept("something moved on another layer");
  wall->transform()->SetPosition(Vector3(1, 0, 4));
  expectRebuilt("the wall in reach moved");
  // This wall spans x from -2.5 to 0.5, while the nearer one covers only from -0.5. Its left part
  // is in plain view, so the vertices must change.
  far->transform()->SetPosition(Vector3(-1, 0, 7));
  expectRebuilt("a wall moved into reach");
  s.object->transform()->SetEulerAngles(Vector3(0, 10, 0));
  expectRebuilt("the guard turned");
  s.object->transform()->SetPosition(Vector3(0.5f, 0, 0));
  expectRebuilt("the guard stepped aside");
  s.cone->ViewAngle = 60;
  expectRebuilt("the cone narrowed");
  // Rays that hit nothing now end at 6, and the wall at z = 7 is out of reach again.
  s.cone->ViewRadius = 6;
  expectRebuilt("the cone's reach shrank");
  wall->SetActive(false);
  expectRebuilt("a wall in reach went away");
  expectKept("all still again");
}

TEST_F(FieldOfViewWorld, NeighbouringRaysThatBothMissNeverMakeAnEdge) {
  ConeSettings settings;
  settings.edgeThreshold = 0;  // any difference of lengths would count between two hits
  Sweeper s = Guard(settings);
  Frame();
  // 47 is the plain fan with no added edge points, although a threshold of 0 is as strict as it
  // can be.
  EXPECT_EQ(s.cone->viewMesh->vertexCount(), 47);
}

TEST_F(FieldOfViewWorld, AfterDestroyFovTheConeDrawsNothingAndNeverCatches) {
  Sweeper s = Guard();
  PlayerBody(AtYaw(0, 5));
  CountFailures();
  LoadLevel();
  StartLevel();
  // The player stands in view and the game is running, so the next frame would be a catch if the
  // cone were still alive.
  s.cone->DestroyFOV();
  Seconds(0.5f);
  EXPECT_EQ(s.cone->viewMesh->triangleCount(), 0);
  EXPECT_EQ(Failures(), 0);
  EXPECT_FALSE(s.cone->m_PlayerSpotted);
}

TEST_F(FieldOfViewWorld, InARunThatDrawsNothingTheConeStillCatchesButLeavesItsMeshAlone) {
  // Switched off before the guard exists, so no earlier frame can have filled the mesh.
  engine::RenderWorld::Current().SetDrawn(false);
  Sweeper s = Guard();
  PlayerBody(AtYaw(0, 5));
  CountFailures();
  LoadLevel();
  StartLevel();
  Frame();
  EXPECT_EQ(s.cone->viewMesh->vertexCount(), 0);
  EXPECT_TRUE(s.cone->m_PlayerSpotted);
  EXPECT_EQ(Failures(), 1);

  engine::RenderWorld::Current().SetDrawn(true);
  Frame();
  // The mesh is built once drawing is back, even though this cone has already made its catch.
  EXPECT_GT(s.cone->viewMesh->triangleCount(), 0);
}
