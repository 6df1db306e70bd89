// Explosion pushes measured from where a body stands now, also right after its transform moved.
#include "physics/PhysicsFixture.h"

namespace physics_test {

TEST_F(PhysicsTest, AnExplosionRightAfterATeleportPushesFromTheBodysNewPlace) {
  GameObject* ball = Sphere("Ball", Vector3(-3, 0, 0), 0.25f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  Step();
  // Moved to the other side of the explosion within the frame: no step has seen it yet.
  ball->transform()->SetPosition(Vector3(3, 0, 0));
  EXPECT_EQ(body->worldCenterOfMass(), Vector3(3, 0, 0));
  body->AddExplosionForce(10, Vector3(0, 0, 0), 10, 0, ForceMode::VelocityChange);
  EXPECT_GT(body->velocity().x, 0);
  EXPECT_NEAR(body->velocity().x, 10 * (1 - 3.0f / 10), 1e-4f);
}

}  // namespace physics_test
