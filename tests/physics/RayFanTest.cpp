#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/RayFan.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Fans = PhysicsTest;

// A fan's cast must give Raycast's answer to the bit: whether it hit, the distance and the point.
void ExpectSameAsRaycast(const RayFan& fan, const Vector3& direction, float maxDistance, uint32_t mask,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  RaycastHit hit;
  const bool expected = Physics::Raycast(fan.origin(), direction, hit, maxDistance, mask, triggers);
  const RayFan::Hit cast = fan.Cast(direction, maxDistance);
  ASSERT_EQ(cast.hit, expected)
      << "from " << fan.origin().x << " " << fan.origin().y << " " << fan.origin().z << " along " << direction.x
      << " " << direction.y << " " << direction.z;
  if (!expected) return;
  EXPECT_EQ(cast.distance, hit.distance);
  EXPECT_EQ(cast.point, hit.point);
}

TEST_F(Fans, CastsMatchRaycastAmongTouchingTurnedAndMovingShapes) {
  // A walled yard like a level's: walls sharing faces, turned crates, pillars, moving guards, a
  // trigger and decorations on another layer, and a floor whose top the rays run along.
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), kObstacleLayer);
  for (int i = 0; i < 8; ++i) Box("Wall", Vector3(-8.0f + 2.0f * float(i), 1, 6), Vector3(2, 2, 0.5f), kObstacleLayer);
  Box("Side", Vector3(-9, 1, 0), Vector3(0.5f, 2, 12), kObstacleLayer);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spot(-7, 5), turn(0, 360);
  for (int i = 0; i < 12; ++i) {
    GameObject* crate = Box("Crate", Vector3(spot(random), 0.5f, spot(random)), Vector3(1, 1, 1.5f), kObstacleLayer);
    crate->transform()->SetEulerAngles(Vector3(0, turn(random), 0));
  }
  for (int i = 0; i < 4; ++i) Sphere("Pillar", Vector3(spot(random), 0, spot(random)), 0.4f, kObstacleLayer);
  std::vector<GameObject*> guards;
  for (int i = 0; i < 3; ++i) guards.push_back(Walker("Guard", Vector3(spot(random), 0, spot(random)), kObstacleLayer));
  Box("Alarm", Vector3(2, 0.5f, 2), Vector3(2, 1, 2), kObstacleLayer, true);
  Box("Plant", Vector3(-2, 0.5f, -2), Vector3(1, 1, 1), kPlayerLayer);
  Step();
  // Moved a little since: their boxes in the tree are the padded ones of before.
  for (GameObject* guard : guards) guard->transform()->Translate(Vector3(0.03f, 0, -0.02f));

  const uint32_t mask = 1u << kObstacleLayer;
  RayFan fan;
  std::vector<Vector3> directions;
  for (int o = 0; o < 40; ++o) {
    // Origins at floor height (rays along the floor's top), a little above it, and inside shapes.
    const Vector3 origin(spot(random), o % 3 == 0 ? 0.0f : 0.25f * float(o % 5), spot(random));
    for (const float reach : {5.0f, 7.5f}) {
      fan.Gather(origin, reach, mask);
      directions.clear();
      for (int a = 0; a <= 720; ++a) {
        const float yaw = 0.5f * float(a) * 3.14159265f / 180.0f;
        directions.push_back(Vector3(std::sin(yaw), 0, std::cos(yaw)));
        ExpectSameAsRaycast(fan, directions.back(), reach, mask);
        if (a % 8 == 0) ExpectSameAsRaycast(fan, Vector3(std::sin(yaw), -0.2f, std::cos(yaw)) * 3.0f, reach * 0.5f, mask);
      }
      // Many at once (four at a time, a ragged end, a zero direction among them): as one by one.
      directions[5] = Vector3(0);
      std::vector<RayFan::Hit> hits(directions.size());
      fan.Cast(directions, reach, hits);
      for (size_t i = 0; i < directions.size(); ++i) {
        const RayFan::Hit one = fan.Cast(directions[i], reach);
        ASSERT_EQ(hits[i].hit, one.hit) << i;
        EXPECT_EQ(hits[i].distance, one.distance) << i;
        EXPECT_EQ(hits[i].point, one.point) << i;
      }
      for (const Vector3& axis : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(0, -1, 0)})
        ExpectSameAsRaycast(fan, axis, reach, mask);
    }
    fan.Gather(origin, 6.0f, mask, QueryTriggerInteraction::Collide);
    for (int a = 0; a < 360; a += 3) {
      const float yaw = float(a) * 3.14159265f / 180.0f;
      ExpectSameAsRaycast(fan, Vector3(std::sin(yaw), 0, std::cos(yaw)), 6.0f, mask, QueryTriggerInteraction::Collide);
    }
  }
}

TEST_F(Fans, RaysBeyondTheReachAndDegenerateRaysAnswerAsRaycast) {
  Box("Near", Vector3(0, 1, 3), Vector3(4, 2, 1), kObstacleLayer);
  Box("Far", Vector3(0, 1, 12), Vector3(4, 2, 1), kObstacleLayer);
  const uint32_t mask = 1u << kObstacleLayer;
  RayFan fan;
  fan.Gather(Vector3(0, 1, 0), 4.0f, mask);
  EXPECT_EQ(fan.shapes().size(), 1u);  // the far wall is out of reach
  const RayFan::Hit ahead = fan.Cast(Vector3(0, 0, 1), 4.0f);
  ASSERT_TRUE(ahead.hit);
  EXPECT_FLOAT_EQ(ahead.distance, 2.5f);
  EXPECT_EQ(ahead.point, Vector3(0, 1, 2.5f));
  ExpectSameAsRaycast(fan, Vector3(0, 0, 1), 2.4f, mask);  // too short
  // Longer than gathered for: the whole world answers.
  fan.Gather(Vector3(3, 1, 0), 4.0f, mask);
  const RayFan::Hit slanting = fan.Cast(Vector3(-0.6f, 0, 1), 20.0f);
  ASSERT_TRUE(slanting.hit);
  EXPECT_NEAR(slanting.distance, 2.5f * std::sqrt(1.36f), 1e-5f);
  ExpectSameAsRaycast(fan, Vector3(0, 0, 1), 20.0f, mask);
  EXPECT_FALSE(fan.Cast(Vector3(0, 0, 0), 4.0f).hit);   // no direction
  EXPECT_FALSE(fan.Cast(Vector3(0, 0, 1), -1.0f).hit);  // no length
  fan.Gather(Vector3(0, 1, 0), -1.0f, mask);
  EXPECT_TRUE(fan.shapes().empty());
  EXPECT_FALSE(fan.Cast(Vector3(0, 0, 1), -1.0f).hit);
}

}  // namespace
}  // namespace physics_test
