/*
 * Checks the exact geometry of ray hits and shape overlaps on hand-built world shapes, with no
 * physics world or stepping involved. Three helpers fill a WorldShape for a box, sphere or
 * capsule, and two tables feed them to RayHitsShape and ShapesOverlap. Many cases sit just inside
 * or just outside a limit, so a small error in the geometry changes the answer.
 */
#include <gtest/gtest.h>

#include "engine/physics/ShapeQueries.h"

namespace {

using namespace engine;

WorldShape BoxAt(Vector3 c, Vector3 half, float yawDegrees = 0) {
  WorldShape s;
  s.kind = ColliderShape::Box;
  s.center = c;
  s.halfExtents = half;
  const Quaternion q = EulerToQuaternion(Vector3(0, yawDegrees, 0));
  for (int i = 0; i < 3; ++i) {
    Vector3 u(0);
    u[i] = 1;
    // Each axis is the world direction of one local axis of the box, so a yaw turns x and z and
    // leaves y as it is.
    s.axis[i] = q * u;
  }
  return s;
}
WorldShape SphereAt(Vector3 c, float r) {
  WorldShape s;
  s.kind = ColliderShape::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}
// Upright capsule: caps' centres at c ± (0, halfSegment, 0).
WorldShape CapsuleAt(Vector3 c, float r, float halfSegment, int axis = 1) {
  WorldShape s;
  s.kind = ColliderShape::Capsule;
  s.center = c;
  s.radius = r;
  s.halfSegment = halfSegment;
  // Axis 1 stands the capsule along y and 0 lays it along x. The full length is 2 x (halfSegment +
  // r), which is 3 for the sizes used in the ray cases.
  s.capsuleAxis = axis;
  return s;
}

// The distance and normal are compared only when a hit is expected, so the missing cases leave
// them at zero.
struct RayCase {
  const char* name;
  WorldShape shape;
  Vector3 origin, dir;
  bool hits;
  float distance;
  Vector3 normal;
};

class RayShapes : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayShapes, HitDistanceAndNormalAreExact) {
  const RayCase& c = GetParam();
  float t = -1;
  Vector3 n(0);
  // The direction is normalised so that t is a distance in world units; the ray ends after 100.
  const bool hit = RayHitsShape(c.shape, c.origin, glm::normalize(c.dir), 100.0f, t, n);
  ASSERT_EQ(hit, c.hits);
  if (!hit) return;
  EXPECT_NEAR(t, c.distance, 1e-4f);
  EXPECT_NEAR(glm::length(n - c.normal), 0.0f, 1e-4f) << n.x << " " << n.y << " " << n.z;
}

const float kS = 0.70710678f;
// A ray that starts inside a shape counts as a miss. SphereOffCentre passes 0.6 off the centre, so
// it hits sqrt(1 - 0.36) = 0.8 before it, at 4.2. CapsuleCapFromAside passes 0.3 above the cap's
// centre and hits 0.4 before it, at 4.6. The turned box has its nearest edge at 5 - 1.414; 0.1 to
// the side, the 45 degree face lies 0.1 further back.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayShapes,
    ::testing::Values(
        RayCase{"BoxFace", BoxAt({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        RayCase{"BoxFromBelow", BoxAt({0, 5, 0}, {1, 1, 1}), {0.5f, 0, 0.5f}, {0, 1, 0}, true, 4, {0, -1, 0}},
        RayCase{"BoxEdgeGrazedMisses", BoxAt({0, 0, 5}, {1, 1, 1}), {1.01f, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"TurnedBoxFace", BoxAt({0, 0, 5}, {1, 1, 1}, 45), {0.1f, 0, 0}, {0, 0, 1}, true, 5.1f - 1.41421356f, {kS, 0, -kS}},
        RayCase{"StartInsideBox", BoxAt({0, 0, 0}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"BoxBehind", BoxAt({0, 0, -5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"Sphere", SphereAt({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        RayCase{"SphereOffCentre", SphereAt({0, 0, 5}, 1), {0, 0.6f, 0}, {0, 0, 1}, true, 4.2f, {0, 0.6f, -0.8f}},
        RayCase{"StartInsideSphere", SphereAt({0, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        RayCase{"CapsuleSide", CapsuleAt({0, 0, 5}, 0.5f, 1), {0, 0.9f, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        RayCase{"CapsuleCapFromAbove", CapsuleAt({0, 0, 0}, 0.5f, 1), {0, 5, 0}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        RayCase{"CapsuleCapFromAside", CapsuleAt({0, 0, 5}, 0.5f, 1), {0, 1.3f, 0}, {0, 0, 1}, true, 5 - 0.4f, {0, 0.6f, -0.8f}},
        RayCase{"CapsuleAlongX", CapsuleAt({5, 0, 0}, 0.5f, 1, 0), {0, 0, 0}, {1, 0, 0}, true, 3.5f, {-1, 0, 0}},
        RayCase{"CapsuleAboveCapMisses", CapsuleAt({0, 0, 5}, 0.5f, 1), {0, 1.6f, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"StartInsideCapsule", CapsuleAt({0, 0, 0}, 0.5f, 1), {0, 1.2f, 0}, {0, 0, 1}, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
  const char* name;
  WorldShape a, b;
  bool overlaps;
};

class ShapePairs : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapePairs, OverlapIsDecidedOnTheRealShapesNotTheirBoxes) {
  const OverlapCase& c = GetParam();
  // Both orders are checked because the answer must not depend on which shape comes first.
  EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlaps);
  EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlaps);
}

// Touching does not count as overlap. SphereNearBoxCorner is 0.6 away from the corner on two axes,
// which makes 0.849 and exceeds the radius 0.8, although the bounding boxes overlap. A unit box
// turned by 45 degrees reaches 1.414 along x: a box whose near face is at 2.5 - 1 = 1.5 stays
// clear, while one at 1.3 is entered. CapsuleBesideTurnedBox begins at 1.40 and so just overlaps
// that corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapePairs,
    ::testing::Values(
        OverlapCase{"SpheresApart", SphereAt({0, 0, 0}, 1), SphereAt({0, 0, 2.01f}, 1), false},
        OverlapCase{"SpheresTouchingIsNotOverlapping", SphereAt({0, 0, 0}, 1), SphereAt({0, 0, 2}, 1), false},
        OverlapCase{"SpheresOverlap", SphereAt({0, 0, 0}, 1), SphereAt({0, 0, 1.9f}, 1), true},
        OverlapCase{"SphereNearBoxCorner", BoxAt({0, 0, 0}, {1, 1, 1}), SphereAt({1.6f, 1.6f, 0}, 0.8f), false},
        OverlapCase{"SphereInsideBox", BoxAt({0, 0, 0}, {1, 1, 1}), SphereAt({0.2f, 0, 0}, 0.1f), true},
        OverlapCase{"CapsulesCrossed", CapsuleAt({0, 0, 0}, 0.5f, 1), CapsuleAt({0, 0, 0.9f}, 0.5f, 1, 0), true},
        OverlapCase{"CapsulesParallelApart", CapsuleAt({0, 0, 0}, 0.5f, 1), CapsuleAt({1.01f, 0, 0}, 0.5f, 1), false},
        OverlapCase{"CapsuleBesideTurnedBox", BoxAt({0, 0, 0}, {1, 1, 1}, 45), CapsuleAt({1.45f, 0, 0}, 0.05f, 1), true},
        OverlapCase{"CapsuleNearTurnedBoxCorner", BoxAt({0, 0, 0}, {1, 1, 1}, 45), CapsuleAt({1.2f, 0, 1.2f}, 0.3f, 1), false},
        OverlapCase{"CapsuleInsideBox", BoxAt({0, 0, 0}, {2, 2, 2}), CapsuleAt({0, 0, 0}, 0.5f, 1), true},
        OverlapCase{"BoxesFaceToFaceApart", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({2.01f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"BoxesOverlap", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({1.9f, 0.5f, 0}, {1, 1, 1}), true},
        OverlapCase{"TurnedBoxesCornerGap", BoxAt({0, 0, 0}, {1, 1, 1}, 45), BoxAt({2.5f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"TurnedBoxesCornerIn", BoxAt({0, 0, 0}, {1, 1, 1}, 45), BoxAt({2.3f, 0, 0}, {1, 1, 1}), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
