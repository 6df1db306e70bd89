/*
 * Builds small scenes of boxes, spheres and walkers, advances them in fixed 0.02 s steps and
 * compares the resulting motion with values worked out by hand. The scenes cover force modes,
 * explosions, frozen axes, kinematic motion, teleports, compound bodies and switching bodies or
 * colliders off. Explosion results are read back without a step in between, so those tests also
 * require the call to change the velocity at once. Outcomes of contacts and falls are checked with
 * tolerances or one-sided bounds, while values that must not change are mostly compared exactly.
 */
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class Bodies : public PhysicsTest {
 protected:
  // A free unit sphere of the given mass, without gravity.
  Rigidbody* Floating(const Vector3& position, float mass = 2.0f) {
    GameObject* o = Sphere("Ball", position, 0.5f);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    // With gravity and angular drag out of the way, the motion comes from what the test applies,
    // so expected values stay simple products.
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    return rb;
  }
};

TEST_F(Bodies, ADynamicBodyFallsAndComesToRestOnTheGround) {
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  GameObject* ball = Sphere("Ball", Vector3(0, 3, 0), 0.5f);
  ball->AddComponent<Rigidbody>();
  Step(10);
  EXPECT_LT(ball->transform()->position().y, 3.0f);
  // 150 steps make 3 s in total, while the 2.5 unit drop takes about 0.7 s, which leaves time to
  // settle. The ground's top is at y = 0, so the centre rests one radius above it, at 0.5.
  Step(140);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

struct ModeCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one 0.02 s step, pushing (4, 0, 0) on mass 2
};

class ForceModes : public Bodies, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, EachModeChangesTheVelocityByItsOwnRule) {
  Rigidbody* rb = Floating(Vector3(0));
  Step();
  rb->AddForce(Vector3(4, 0, 0), GetParam().mode);
  Step();
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

// Only Force and Impulse divide by the mass, and only Force and Acceleration scale with the step
// time. The same push of 4 on mass 2 therefore gives 0.04, 0.08, 2 and 4.
INSTANTIATE_TEST_SUITE_P(Cases, ForceModes,
                         ::testing::Values(ModeCase{"Force", ForceMode::Force, 4.0f / 2 * 0.02f},
                                           ModeCase{"Acceleration", ForceMode::Acceleration, 4.0f * 0.02f},
                                           ModeCase{"Impulse", ForceMode::Impulse, 4.0f / 2},
                                           ModeCase{"VelocityChange", ForceMode::VelocityChange, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, ExplosionPushesAwayFromTheLoweredCentreWithLinearFallOff) {
  // Centre of mass 5 from the explosion (3, 0, 4); lowered by 2 the push comes from (0, -2, 0).
  Rigidbody* rb = Floating(Vector3(3, 0, 4));
  Step();
  rb->AddExplosionForce(12, Vector3(0), 10, 2, ForceMode::VelocityChange);
  // Only the direction uses the lowered centre: (3, 0, 4) - (0, -2, 0) = (3, 2, 4). The fall-off
  // uses the real distance of 5 in a radius of 10, so the speed is 12 x 0.5 = 6.
  const Vector3 expected = glm::normalize(Vector3(3, 2, 4)) * (12 * (1 - 5.0f / 10));
  EXPECT_NEAR(glm::length(rb->velocity() - expected), 0.0f, 1e-4f);

  Rigidbody* far = Floating(Vector3(20, 0, 0));
  Rigidbody* unlimited = Floating(Vector3(0, 0, 30));
  Step();
  // At distance 20 the body lies outside the radius of 10 and must get no push at all, not a
  // negative one from 1 - 20 / 10.
  far->AddExplosionForce(12, Vector3(0), 10, 0, ForceMode::VelocityChange);
  // A radius of 0 means no limit and no fall-off: at distance 30 the full 12 still arrives.
  unlimited->AddExplosionForce(12, Vector3(0), 0, 0, ForceMode::VelocityChange);
  EXPECT_EQ(far->velocity(), Vec3::zero);
  EXPECT_NEAR(glm::length(unlimited->velocity() - Vector3(0, 0, 12)), 0.0f, 1e-4f);

  Rigidbody* heavy = Floating(Vector3(0, 0, 5), 4.0f);
  Step();
  heavy->AddExplosionForce(8, Vector3(0), 10, 0, ForceMode::Impulse);  // 8 x 0.5 / mass 4
  EXPECT_NEAR(heavy->velocity().z, 1.0f, 1e-4f);
}

// A standing guard is killed: its kinematic body turns dynamic and is blown away in the same call.
TEST_F(Bodies, AKinematicBodyMadeDynamicIsBlownAwayByTheSameCall) {
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  GameObject* guard = Walker("Guard", Vector3(0, 1, 0), kGuardLayer);
  auto* rb = guard->GetComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  Step();
  // Both switches must come before the pushes, because a kinematic body ignores forces and frozen
  // axes drop the velocity given to them.
  rb->SetIsKinematic(false);
  rb->SetConstraints(RigidbodyConstraints::None);
  rb->AddExplosionForce(12, Vector3(0, 1, -4), 100, 2, ForceMode::VelocityChange);
  rb->AddTorque(Vector3(15, 0, 0), ForceMode::VelocityChange);
  // The blast is 4 behind the guard and is lowered by 2 to (0, -1, -4), which gives the direction
  // (0, 2, 4) and a speed of 12 x 0.96 = 11.52. It is checked before the next step, since gravity
  // would alter it.
  const Vector3 push = glm::normalize(Vector3(0, 2, 4)) * (12 * (1 - 4.0f / 100));
  EXPECT_NEAR(glm::length(rb->velocity() - push), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), rb->maxAngularVelocity(), 1e-3f);  // 15 is capped at 7
  Step(10);
  EXPECT_GT(guard->transform()->position().z, 1.0f);
  EXPECT_GT(guard->transform()->position().y, 1.5f);
}

TEST_F(Bodies, FrozenAxesStayExactlyWhereTheyWereWhateverPushesThem) {
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  // The crate's bottom starts at y = 0.25, clear of the ground, so it is the frozen Y axis and not
  // a contact that holds it up against gravity.
  GameObject* o = Box("Crate", Vector3(0.25f, 0.75f, 0.125f), Vector3(1, 1, 1));
  o->transform()->SetEulerAngles(Vector3(0, 30, 0));
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                     RigidbodyConstraints::FreezeRotation);
  const Quaternion startRotation = o->transform()->rotation();
  rb->SetVelocity(Vector3(3, 5, 1));
  // The frozen components are removed as the velocity is set, not at the next step, and only the
  // free Z part remains.
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 1));
  for (int i = 0; i < 50; ++i) {
    rb->AddForce(Vector3(50, 80, 10));
    rb->AddTorque(Vector3(5, 9, 3), ForceMode::Impulse);
    Step();
    // Exact comparison catches even rounding drift, which a tolerance would hide over 50 steps.
    // The 30 degree turn gives the rotation components that would show such drift.
    ASSERT_EQ(o->transform()->position().x, 0.25f);
    ASSERT_EQ(o->transform()->position().y, 0.75f);
    ASSERT_EQ(o->transform()->rotation(), startRotation);
  }
  EXPECT_GT(o->transform()->position().z, 2.0f);  // the free axis moved

  // All frozen: a falling crate lands on it and nothing moves.
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  // Taken only after the loop, because the crate has slid along Z and must now stay where it ended
  // up.
  const Vector3 held = o->transform()->position();
  GameObject* falling = Box("Falling", held + Vector3(0, 2, 0), Vector3(1, 1, 1));
  // The heavy crate starts with a gap of 1 between the faces, so it lands within the 60 steps and
  // tests the frozen one under a real impact and load.
  falling->AddComponent<Rigidbody>()->SetMass(50);
  Step(60);
  EXPECT_EQ(o->transform()->position(), held);
  EXPECT_EQ(o->transform()->rotation(), startRotation);
  EXPECT_NEAR(falling->transform()->position().y, held.y + 1.0f, 0.05f);  // resting on top
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformsAndPushDynamicOnes) {
  GameObject* pusher = Box("Pusher", Vector3(0, 0, 0), Vector3(1, 1, 1));
  auto* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->SetIsKinematic(true);
  // The half width 0.5 and the radius 0.5 leave a gap of 0.6. Moving 0.1 per step, the pusher
  // reaches the ball after about six steps and has to shove it over the remaining four.
  Rigidbody* ball = Floating(Vector3(1.6f, 0, 0), 1.0f);
  Step();
  for (int i = 0; i < 10; ++i) {
    kinematic->MovePosition(pusher->transform()->position() + Vector3(0.1f, 0, 0));
    Step();
  }
  EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-5f);
  EXPECT_GT(ball->transform()->position().x, 2.0f);
  EXPECT_GT(ball->velocity().x, 0.5f);
  // Forces do nothing to a kinematic body; setting its transform moves it at once.
  kinematic->AddForce(Vector3(100, 0, 0), ForceMode::VelocityChange);
  // Had the velocity change of 100 been kept, the next step would carry the pusher 2 units away
  // from -5, so the exact comparison below covers both calls.
  pusher->transform()->SetPosition(Vector3(-5, 0, 0));
  Step();
  EXPECT_EQ(pusher->transform()->position(), Vector3(-5, 0, 0));
}

TEST_F(Bodies, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  Rigidbody* rb = Floating(Vector3(0), 1.0f);
  rb->SetVelocity(Vector3(0, 0, 1));
  Step();
  rb->transform()->SetPosition(Vector3(10, 0, 0));
  Step();
  // One step at speed 1 adds 0.02 to the new position. The jump of 10 units must not be turned
  // into a velocity, which would be 500 at this step length.
  EXPECT_NEAR(glm::length(rb->transform()->position() - Vector3(10, 0, 0.02f)), 0.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-5f);
}

TEST_F(Bodies, ABodyWhoseOnlyColliderIsSwitchedOffFallsThroughTheFloor) {
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  GameObject* guard = Walker("Guard", Vector3(0, 1.05f, 0), kGuardLayer);
  auto* rb = guard->GetComponent<Rigidbody>();
  rb->SetIsKinematic(false);
  // The walker starts 0.05 above its resting height and settles at y = 1. This shows that the
  // floor does hold it before the collider is switched off.
  Step(30);
  EXPECT_NEAR(guard->transform()->position().y, 1.0f, 0.05f);
  guard->GetComponent<Collider>()->SetEnabled(false);
  // In 0.6 s of free fall it drops about 1.8, from 1 to roughly -0.8, which is past the bound of
  // -0.5.
  Step(30);
  EXPECT_LT(guard->transform()->position().y, -0.5f);
}

TEST_F(Bodies, ColliderCentresAndChildrenShapeTheBodyAroundItsCentreOfMass) {
  GameObject* o = GameObject::Create("Body");
  auto* box = o->AddComponent<BoxCollider>();
  box->SetCenter(Vector3(0, 1, 0));
  GameObject* child = GameObject::Create("Head", o->transform());
  child->transform()->SetLocalPosition(Vector3(0, 3, 0));
  child->AddComponent<BoxCollider>();
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  Step();
  // Two equal boxes centred at heights 1 and 3 balance at 2, so both the collider's own centre and
  // the child's offset must count.
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vector3(0, 2, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), rb);
  // A spin about the centre of mass carries the child collider round it.
  rb->SetAngularVelocity(Vector3(0, 0, 1));
  // 50 steps of 0.02 s at 1 rad/s turn the body by 1 radian. The head starts 1 above the centre of
  // mass, so its offset (0, 1, 0) becomes (-sin 1, cos 1, 0).
  Step(50);
  RaycastHit hit;
  const Vector3 head = child->transform()->position();
  EXPECT_NEAR(glm::length(head - (Vector3(0, 2, 0) + Vector3(-std::sin(1.0f), std::cos(1.0f), 0))), 0.0f, 0.01f);
  // Checks that queries see the child collider at its turned place, not only that its transform
  // moved.
  ASSERT_TRUE(Physics::Raycast(head + Vector3(0, 0, -5), Vector3(0, 0, 1), hit, 10));
  EXPECT_EQ(hit.collider.Get(), child->GetComponent<Collider>());
}

TEST_F(Bodies, SwitchingTheObjectOffTakesTheBodyOutAndItComesBackAtRest) {
  Rigidbody* rb = Floating(Vector3(0), 1.0f);
  rb->SetVelocity(Vector3(1, 0, 0));
  Step();
  rb->gameObject()->SetActive(false);
  Step(5);
  const Vector3 held = rb->transform()->position();
  rb->gameObject()->SetActive(true);
  Step();
  // A velocity of 1 kept through the switch would move the body by 0.02 in this step, so the exact
  // match shows that it restarted at rest.
  EXPECT_EQ(rb->transform()->position(), held);
  EXPECT_EQ(rb->velocity(), Vec3::zero);
}

TEST_F(Bodies, OnlyPairsWithADynamicBodyReachCollisionAndTheyFollowAKinematicSwitch) {
  PhysicsWorld& world = PhysicsWorld::Current();
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  Box("Wall", Vector3(0, 0, 0), Vector3(1, 2, 1));  // static, overlapping the ground
  GameObject* a = Walker("A", Vector3(0, 0.5f, 0));  // kinematic, inside the wall and the ground
  Walker("B", Vector3(0.3f, 0.5f, 0));               // kinematic, overlapping A
  Step(2);
  // Ground, wall, A and B overlap one another here, yet none of them is dynamic, so no pair may be
  // counted.
  EXPECT_EQ(world.ContactPairCount(), 0u);
  // Made dynamic, A pairs with the ground, the wall and B, and is pushed out of the wall.
  a->GetComponent<Rigidbody>()->SetIsKinematic(false);
  Step();
  EXPECT_EQ(world.ContactPairCount(), 3u);
  Step(30);
  EXPECT_GT(glm::length(a->transform()->position() - Vector3(0, 0.5f, 0)), 0.1f);
  // Back to kinematic: its pairs go again.
  a->GetComponent<Rigidbody>()->SetIsKinematic(true);
  // Puts A back into the overlaps it was pushed out of. Otherwise the count could be 0 merely
  // because nothing touches any more.
  a->transform()->SetPosition(Vector3(0, 0.5f, 0));
  Step();
  EXPECT_EQ(world.ContactPairCount(), 0u);
}

}  // namespace
}  // namespace physics_test
