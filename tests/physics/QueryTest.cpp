/*
 * Checks raycasts and sphere overlaps, first against distances worked out by hand and then against
 * brute-force models of crowded random scenes. Many tests change transforms, sizes, layers or
 * active state and query again without a step, so the queries themselves have to pick up the
 * change. The crowded tests keep their own list of boxes, compute the expected answer from the
 * boxes' current state and compare it with the engine's after each round of changes. Boxes in
 * those scenes are never turned, because the models treat them as axis-aligned.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/MoveJournal.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Queries = PhysicsTest;

TEST_F(Queries, ARayIsStoppedByAWallAndOneBesideItPassesThrough) {
  GameObject* wall = Box("Wall", Vector3(0, 1, 5), Vector3(4, 2, 1), kObstacleLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 10.0f));
  // The wall is 1 deep and centred on z = 5, so its near face is at 5 - 0.5 = 4.5.
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  EXPECT_EQ(hit.point, Vector3(0, 1, 4.5f));
  EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
  EXPECT_EQ(hit.collider.Get(), wall->GetComponent<Collider>());
  EXPECT_EQ(hit.transform(), wall->transform());
  EXPECT_FALSE(Physics::Raycast(Vector3(2.5f, 1, 0), Vector3(0, 0, 1), 10.0f));  // beside it
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), 4.4f));      // too short
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, -1), 10.0f));    // away from it
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 0), 10.0f));     // no direction
}

TEST_F(Queries, RaysSeeTransformsAsTheyAreNowWithoutAStep) {
  GameObject* wall = Box("Wall", Vector3(0, 1, 5), Vector3(4, 2, 1));
  wall->transform()->SetPosition(Vector3(0, 1, 8));
  RaycastHit hit;
  // The direction has length 2, yet the distance expected is 8 - 0.5 = 7.5: it is measured in
  // world units, not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 2), hit, 20.0f));
  EXPECT_FLOAT_EQ(hit.distance, 7.5f);
  wall->transform()->SetEulerAngles(Vector3(0, 90, 0));  // now 1 wide and 4 deep
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 20.0f));
  // The side of 4 now lies along z, so the near face is at 8 - 2 = 6.
  EXPECT_NEAR(hit.distance, 6.0f, 1e-5f);
  // The box's own z runs along world x after the turn, so this widens the wall across the ray from
  // 1 to 3 and leaves the near face at 6. The ray at x = 1.4 tells the sizes apart: it hits within
  // a half width of 1.5 and would miss within 0.5.
  wall->GetComponent<BoxCollider>()->SetSize(Vector3(4, 2, 3));
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 20.0f));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-5f);
  ASSERT_TRUE(Physics::Raycast(Vector3(1.4f, 1, 0), Vector3(0, 0, 1), hit, 20.0f));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-5f);
  wall->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), 20.0f));
}

// Queries refresh only the colliders whose transforms moved: every way a collider can move must
// reach them, also when the list of moves overflowed in between.
struct MoveCase {
  const char* name;
  // A plain function pointer, so the lambdas given for it cannot capture. Each move has to leave
  // the wall centred on z = 8, since the test expects its near face at 7.5 in every case.
  void (*move)(GameObject& wall, GameObject& holder, GameObject& other);
};

class MovedColliders : public Queries, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedColliders, ARaySeesTheWallWhereverItWasMoved) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* wall = Box("Wall", Vector3(0, 1, 5), Vector3(4, 2, 1));
  wall->transform()->SetParent(holder->transform());
  GameObject* other = Box("Other", Vector3(50, 1, 0), Vector3(1, 1, 1));
  RaycastHit hit;
  // This cast makes the query take in the starting pose, so the move that follows has to reach it
  // as a change.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 20.0f));
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  GetParam().move(*wall, *holder, *other);
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 20.0f));
  EXPECT_FLOAT_EQ(hit.distance, 7.5f);
  EXPECT_EQ(hit.collider.Get(), wall->GetComponent<Collider>());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedColliders,
    ::testing::Values(
        MoveCase{"ItsOwnTransform", [](GameObject& w, GameObject&, GameObject&) { w.transform()->SetPosition(Vector3(0, 1, 8)); }},
        MoveCase{"ItsParent", [](GameObject&, GameObject& h, GameObject&) { h.transform()->SetPosition(Vector3(0, 0, 3)); }},
        MoveCase{"ItsParentAfterItself",
                 [](GameObject& w, GameObject& h, GameObject&) {
                   // The holder is still at the origin, so the wall's local z becomes 6; moving
                   // the holder by 2 then puts it at 8.
                   w.transform()->SetPosition(Vector3(0, 1, 6));  // still unread when the parent moves
                   h.transform()->SetPosition(Vector3(0, 0, 2));
                 }},
        MoveCase{"AmongMoreMovesThanTheListHolds",
                 [](GameObject& w, GameObject&, GameObject& o) {
                   w.transform()->SetPosition(Vector3(0, 1, 8));
                   // The wall's move comes first and kCapacity + 1 moves of the other box follow,
                   // so the list cannot hold them all. The i % 7 makes each position differ from
                   // the one before.
                   for (size_t i = 0; i <= MoveJournal::kCapacity; ++i) {
                     o.transform()->SetPosition(Vector3(50, 1, float(i % 7)));
                     (void)o.transform()->position();  // settled, so the next move is listed again
                   }
                 }},
        MoveCase{"ByANewParent",
                 [](GameObject& w, GameObject&, GameObject&) {
                   GameObject* further = GameObject::Create("Further");
                   further->transform()->SetPosition(Vector3(0, 0, 3));
                   // With false the wall keeps its local position, so z = 5 under a parent at 3
                   // gives 8. Keeping the world position would leave the wall where it was.
                   w.transform()->SetParent(further->transform(), false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

struct MaskCase {
  const char* name;
  uint32_t mask;
  QueryTriggerInteraction triggers;
  const char* expectedHit;  // "" for none
  // Compared only when a hit is expected and found; the cases without one carry 0.
  float distance;
};

class RayMasks : public Queries, public ::testing::WithParamInterface<MaskCase> {};

// A trigger at z = 2, a guard-layer crate at z = 4 and an obstacle wall at z = 6 on the same line.
TEST_P(RayMasks, MasksAndTheTriggerFlagChooseWhatTheRayMeets) {
  // The near faces are at 1.5, 3.5 and 5.5, so the distance alone tells which box was met. Zone
  // shares the wall's layer, so in ObstaclesOnly it is the trigger flag and not the mask that lets
  // the ray through.
  Box("Zone", Vector3(0, 1, 2), Vector3(2, 2, 1), kObstacleLayer, true);
  Box("Crate", Vector3(0, 1, 4), Vector3(1, 1, 1), kGuardLayer);
  Box("Wall", Vector3(0, 1, 6), Vector3(4, 2, 1), kObstacleLayer);
  const MaskCase& c = GetParam();
  RaycastHit hit;
  const bool hitSomething = Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 20.0f, c.mask, c.triggers);
  // The collider is read only after a hit; a miss becomes an empty name to match the table.
  EXPECT_EQ(hitSomething ? hit.collider->name() : std::string(), c.expectedHit);
  if (hitSomething) {
    EXPECT_FLOAT_EQ(hit.distance, c.distance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayMasks,
    ::testing::Values(MaskCase{"Default", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Crate", 3.5f},
                      MaskCase{"TriggersIncluded", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "Zone", 1.5f},
                      MaskCase{"ObstaclesOnly", 1u << kObstacleLayer, QueryTriggerInteraction::Ignore, "Wall", 5.5f},
                      MaskCase{"DefaultLayerOnly", 1u, QueryTriggerInteraction::Collide, "", 0},
                      MaskCase{"Nothing", 0u, QueryTriggerInteraction::Collide, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, ARayStartingInsideAColliderIgnoresItAndFindsTheNextOne) {
  Sphere("Body", Vector3(0, 1, 0), 0.5f, kGuardLayer);
  Box("Wall", Vector3(0, 1, 3), Vector3(4, 2, 1), kObstacleLayer);
  RaycastHit hit;
  // The ray starts at the sphere's centre, so the first thing it reports is the wall's near face
  // at 3 - 0.5 = 2.5.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 10.0f));
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);
}

TEST_F(Queries, TheClosestOfManyHitsIsReported) {
  // Built from the farthest to the nearest, so the first cast has to find the box made last and
  // the second, from the other end, the box made first. Taking hits in creation order, or in its
  // reverse, would fail one of the two.
  for (int i = 9; i >= 1; --i) Box("Wall" + std::to_string(i), Vector3(0, 0, 2.0f * i), Vector3(1, 1, 0.5f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider->name(), "Wall1");
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 19), Vector3(0, 0, -1), hit));
  EXPECT_EQ(hit.collider->name(), "Wall9");
  // Wall9 is centred on z = 18 and 0.5 deep, so its far face is at 18.25, which is 0.75 from the
  // start at 19.
  EXPECT_FLOAT_EQ(hit.distance, 0.75f);
}

TEST_F(Queries, OverlapSphereFindsShapesOnTheMaskInTheOrderTheyWereSwitchedOn) {
  // Made first but switched off and on again after the others, so it has to come last in the
  // results: the order follows activation, not creation.
  GameObject* late = Box("Late", Vector3(3, 0, 0), Vector3(1, 1, 1), kGuardLayer);
  late->SetActive(false);
  Box("Crate", Vector3(0, 0, 2.2f), Vector3(1, 1, 1), kGuardLayer);            // face 1.7 away
  // Its nearest corner is at (1.5, 2), or rather 1.5 along both x and z, which is outside a radius
  // of 2 although the box overlaps the cube around that sphere. Comparing bounding boxes alone
  // would wrongly report it.
  Box("Corner", Vector3(2, 0, 2), Vector3(1, 1, 1), kGuardLayer);              // corner 2.12 away
  Sphere("Ball", Vector3(-2.4f, 0, 0), 0.5f, kGuardLayer);                     // 1.9 away
  Sphere("Zone", Vector3(0, 0, -1), 0.5f, kGuardLayer, true);                  // a trigger
  Box("Wall", Vector3(0, 0, -1.5f), Vector3(1, 1, 1), kObstacleLayer);         // other layer
  GameObject* guard = Walker("Guard", Vector3(0, 0, 2.6f), kGuardLayer);      // capsule 2.1 away
  late->SetActive(true);                                                        // 2.5 away, last on
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->name());
    return out;
  };
  const uint32_t guards = 1u << kGuardLayer;
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 2.0f, guards)), (std::vector<std::string>{"Crate", "Ball"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 2.0f, guards, QueryTriggerInteraction::Collide)),
            (std::vector<std::string>{"Crate", "Ball", "Zone"}));
  // At 2.6 the corner at 2.12, the capsule at 2.1 and the late box at 2.5 come within reach. The
  // results stay in activation order and are not sorted by distance.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 2.6f, guards)),
            (std::vector<std::string>{"Crate", "Corner", "Ball", "Guard", "Late"}));
  std::vector<Collider*> reused;
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0), 2.0f, reused, Physics::AllLayers), 3);  // Crate, Ball, Wall
  // Now 0.5 away and seen without a step. Moving does not change its turn in the order, so it
  // still follows Ball.
  guard->transform()->SetPosition(Vector3(0, 0, 1.0f));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 2.0f, guards)),
            (std::vector<std::string>{"Crate", "Ball", "Guard"}));
}

// A small linear congruential generator, so the crowded scenes below are the same on every run.
struct SeededUniform {
  uint32_t seed;
  // Each call advances the seed, with unsigned arithmetic wrapping at 32 bits, so the values
  // depend on the order of calls. The upper 24 bits, which a float holds exactly, are scaled by
  // 2^24: a new seed of 2147483648 gives 8388608 / 16777216 = 0.5, so the range -10 to 10 yields
  // 0.
  float operator()(float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
  }
};

// Every ray of a crowded scene against a slab test over all its boxes, while boxes are added,
// moved, put on bodies (moving colliders), switched off and moved to another layer between casts.
TEST_F(Queries, RaysAgreeWithATestOfEveryBoxAsTheSceneChanges) {
  std::vector<GameObject*> boxes;
  SeededUniform rnd{12345u};
  auto addBox = [&] {
    boxes.push_back(Box("B" + std::to_string(boxes.size()), Vector3(rnd(-10, 10), rnd(0, 2), rnd(-10, 10)),
                        Vector3(rnd(0.3f, 2), rnd(0.3f, 2), rnd(0.3f, 2)), kObstacleLayer));
  };
  for (int i = 0; i < 120; ++i) addBox();
  // Returns the distance to the nearest box, or infinity for none. For each box it narrows the
  // stretch of the ray between enter and exit by one pair of faces per axis; the box is hit if a
  // stretch remains. The directions must have length 1 for these values to be distances.
  auto expected = [&](const Vector3& o, const Vector3& d, float maxDistance) {
    float best = INFINITY;
    for (GameObject* b : boxes) {
      if (!b->activeInHierarchy() || b->layer() != kObstacleLayer) continue;
      const Vector3 c = b->transform()->position(), h = b->GetComponent<BoxCollider>()->size() * 0.5f;
      float enter = 0, exit = maxDistance;
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        // Stays true only if the origin is strictly within the box on all three axes. Such a box
        // is skipped, as the engine ignores a collider the ray starts in.
        if (o[k] <= c[k] - h[k] || o[k] >= c[k] + h[k]) inside = false;
        if (d[k] == 0) {
          // A ray parallel to these faces and outside them can never enter. An exit of -1 is below
          // any enter, which starts at 0, so the box is rejected without dividing by zero;
          // negative zero takes this branch too.
          if (o[k] < c[k] - h[k] || o[k] > c[k] + h[k]) exit = -1;
          continue;
        }
        float t1 = (c[k] - h[k] - o[k]) / d[k], t2 = (c[k] + h[k] - o[k]) / d[k];
        // With a negative direction the far face comes first in the arithmetic, so the two are put
        // in order.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
      }
      if (!inside && enter <= exit) best = std::min(best, enter);
    }
    return best;
  };
  auto castAll = [&](const char* when) {
    // Mostly level rays as the cones cast them; some tilted up or down, some along an axis
    // (either sign, negative zero included), so every axis's planes are tried from both sides.
    static const Vector3 kAxes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {-0.0f, -0.0f, -1}};
    for (int i = 0; i < 240; ++i) {
      const Vector3 o(rnd(-11, 11), rnd(0, 2), rnd(-11, 11));
      const float a = rnd(0, 6.2831853f);
      const float tilt = i % 3 == 0 ? rnd(-0.6f, 0.6f) : 0.0f;
      // Every eighth ray takes the next of the six axes, so 240 rays make 30 axis casts, five for
      // each.
      const Vector3 d = i % 8 == 7 ? kAxes[(i / 8) % 6] : glm::normalize(Vector3(std::sin(a), tilt, std::cos(a)));
      const float want = expected(o, d, 8.0f);
      RaycastHit hit;
      const bool got = Physics::Raycast(o, d, hit, 8.0f, 1u << kObstacleLayer);
      // A miss leaves want at infinity, so the comparison is false. A failed ASSERT returns from
      // this lambda only, which therefore has to return void, and the test goes on with its next
      // round.
      ASSERT_EQ(got, want <= 8.0f) << when << " ray " << i;
      if (got) {
        ASSERT_NEAR(hit.distance, want, 1e-4f) << when << " ray " << i;
      }
    }
  };
  castAll("built");
  Step();
  castAll("after a step");
  // Each group of ten gets a different change, and the new boxes go on the end of the list, so the
  // indexes used here and below keep naming the same boxes.
  for (int i = 0; i < 10; ++i) boxes[size_t(i)]->transform()->SetPosition(Vector3(rnd(-10, 10), 1, rnd(-10, 10)));
  for (int i = 10; i < 20; ++i) boxes[size_t(i)]->SetActive(false);
  for (int i = 20; i < 30; ++i) boxes[size_t(i)]->SetLayer(kGuardLayer);
  for (int i = 0; i < 20; ++i) addBox();
  castAll("moved, switched off, relayered and added");
  for (int i = 30; i < 40; ++i) boxes[size_t(i)]->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Step();
  castAll("on bodies");
  // No step follows, so the casts have to find colliders on bodies at their new places by the
  // transforms alone.
  for (int i = 30; i < 40; ++i) boxes[size_t(i)]->transform()->SetPosition(Vector3(rnd(-10, 10), 1, rnd(-10, 10)));
  castAll("bodies moved");
  for (int i = 20; i < 30; ++i) boxes[size_t(i)]->SetLayer(kObstacleLayer);
  castAll("layers back");
}

// Sphere overlaps of a crowded scene on three layers (triggers among them) against a test of every
// box, for masks of one, two and all layers, while boxes are relayered, moved and put on bodies.
TEST_F(Queries, SphereOverlapsAgreeWithATestOfEveryBoxAsTheSceneChanges) {
  std::vector<GameObject*> boxes;
  SeededUniform rnd{777u};
  const int layers[] = {kPlayerLayer, kGuardLayer, kObstacleLayer};
  // Layers repeat every 3 boxes and triggers every 7, so triggers fall on all three layers.
  for (int i = 0; i < 150; ++i)
    boxes.push_back(Box("B" + std::to_string(i), Vector3(rnd(-10, 10), rnd(0, 2), rnd(-10, 10)),
                        Vector3(rnd(0.3f, 2), rnd(0.3f, 2), rnd(0.3f, 2)), layers[i % 3], i % 7 == 0));
  auto expected = [&](const Vector3& centre, float radius, uint32_t mask, bool triggers) {
    std::vector<std::string> names;  // in the order the boxes were switched on, as the query gives them
    for (GameObject* b : boxes) {
      auto* box = b->GetComponent<BoxCollider>();
      if (!(mask & (1u << b->layer())) || (box->isTrigger() && !triggers)) continue;
      const Vector3 c = b->transform()->position(), h = box->size() * 0.5f;
      // The point of an axis-aligned box nearest to the centre is the centre clamped to the box on
      // each axis. A centre inside the box clamps to itself, so the distance is 0 and the box
      // counts.
      const Vector3 nearest = glm::clamp(centre, c - h, c + h);
      if (glm::dot(nearest - centre, nearest - centre) < radius * radius) names.push_back(b->name());
    }
    return names;
  };
  std::vector<Collider*> found;
  auto overlapAll = [&](const char* when) {
    const uint32_t masks[] = {1u << kPlayerLayer, (1u << kGuardLayer) | (1u << kObstacleLayer), Physics::AllLayers};
    for (int i = 0; i < 120; ++i) {
      const Vector3 centre(rnd(-11, 11), rnd(0, 2), rnd(-11, 11));
      const float radius = rnd(0.5f, 6);
      // The mask changes with i % 3 and the trigger flag with i % 2, so every six spheres go
      // through all their combinations.
      const uint32_t mask = masks[i % 3];
      const bool triggers = i % 2 == 0;
      // The same vector serves every call, so results left over from an earlier sphere would show
      // up as a mismatch below.
      Physics::OverlapSphereNonAlloc(centre, radius, found, mask,
                                     triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore);
      std::vector<std::string> got;
      for (Collider* c : found) got.push_back(c->name());
      // Comparing the lists whole checks the order as well as the members.
      ASSERT_EQ(got, expected(centre, radius, mask, triggers)) << when << " sphere " << i;
    }
  };
  overlapAll("built");
  Step();
  overlapAll("after a step");
  // Moves each of the first 30 boxes to the next of the three layers, the last wrapping round to
  // the first.
  for (int i = 0; i < 30; ++i) boxes[size_t(i)]->SetLayer(layers[(i + 1) % 3]);
  overlapAll("relayered");
  for (int i = 30; i < 45; ++i) boxes[size_t(i)]->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Step();
  overlapAll("on bodies");
  for (int i = 30; i < 45; ++i) boxes[size_t(i)]->transform()->SetPosition(Vector3(rnd(-10, 10), 1, rnd(-10, 10)));
  for (int i = 30; i < 40; ++i) boxes[size_t(i)]->SetLayer(layers[i % 3]);
  overlapAll("bodies moved and relayered");
}

}  // namespace
}  // namespace physics_test
