// BulletWorld skips box and velocity computations whose results are known; it must leave the
// simulation, bit for bit, as Bullet's own world does.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BulletWorld.h"

namespace {

using engine::BulletWorld;

// One world and what it holds: fixed ground and walls, two kinematic paddles, a pile of boxes.
template <class World>
struct Scene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btBoxShape groundShape{btVector3(20, 0.5f, 20)};
  btBoxShape wallShape{btVector3(0.5f, 2, 6)};
  btBoxShape crateShape{btVector3(0.4f, 0.4f, 0.4f)};
  btSphereShape paddleShape{0.6f};
  std::vector<std::unique_ptr<btCollisionObject>> fixed;
  std::vector<std::unique_ptr<btRigidBody>> bodies;  // paddles first
  World world{&dispatcher, &broadphase, &solver, &configuration};  // goes first, while all it holds exists

  BulletWorld::PairFilter pairs;

  Scene() {
    // Bullet's own world gets the filter BulletWorld installs in itself.
    if constexpr (!std::is_same_v<World, BulletWorld>) broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairs);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    AddFixed(groundShape, btVector3(0, -0.5f, 0));
    AddFixed(wallShape, btVector3(-3, 2, 0));
    AddFixed(wallShape, btVector3(3, 2, 0));
    for (int i = 0; i < 2; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &paddleShape);
      info.m_startWorldTransform.setOrigin(btVector3(-2.0f + 4.0f * float(i), 0.6f, -4));
      auto paddle = std::make_unique<btRigidBody>(info);
      paddle->setCollisionFlags(paddle->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      paddle->forceActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(paddle.get());
      bodies.push_back(std::move(paddle));
    }
    for (int i = 0; i < 8; ++i) {
      btVector3 inertia;
      crateShape.calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &crateShape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(-1.5f + 0.45f * float(i), 0.5f + 0.9f * float(i % 3), 0.3f * float(i % 2)));
      info.m_startWorldTransform.setRotation(btQuaternion(btVector3(0, 1, 0), 0.3f * float(i)));
      bodies.push_back(std::make_unique<btRigidBody>(info));  // into the world later
    }
  }
  void AddFixed(btCollisionShape& shape, const btVector3& at) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->getWorldTransform().setOrigin(at);
    world.addCollisionObject(object.get());
    fixed.push_back(std::move(object));
  }
  void Refresh(btCollisionObject& object) {
    if constexpr (std::is_same_v<World, BulletWorld>) world.RefreshAabb(object);
    else world.updateSingleAabb(&object);
  }

  // The paddles as the engine drives kinematic bodies: placed (pose and interpolation pose, box
  // refreshed at once) through the pile, then at rest, then moved by pose only, then at rest; a
  // fixed wall is placed again where it stands. The pile drops in after a while with no dynamic
  // body, and leaves again near the end, while the sweeper still moves.
  void Step(int step) {
    btRigidBody& sweeper = *bodies[0];
    if (step == 40)
      for (size_t i = 2; i < bodies.size(); ++i) world.addRigidBody(bodies[i].get());
    if (step == 620)
      for (size_t i = 2; i < bodies.size(); ++i) world.removeRigidBody(bodies[i].get());
    if (step < 150 || (step >= 400 && step < 460) || step >= 630) {
      btTransform pose = sweeper.getWorldTransform();
      pose.setOrigin(pose.getOrigin() + btVector3(0.02f, 0, 0.06f));
      pose.setRotation(pose.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.05f));
      sweeper.setWorldTransform(pose);
      if (step < 150 || step >= 630) {
        sweeper.setInterpolationWorldTransform(pose);
        Refresh(sweeper);
      }
    }
    if (step % 50 == 0) {
      fixed[1]->setWorldTransform(fixed[1]->getWorldTransform());
      Refresh(*fixed[1]);
    }
    if (step == 300) {  // back into the pile from the other side at once
      btTransform pose = sweeper.getWorldTransform();
      pose.setOrigin(btVector3(1, 0.6f, 3));
      sweeper.setWorldTransform(pose);
      sweeper.setInterpolationWorldTransform(pose);
      Refresh(sweeper);
    }
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }
};

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }
bool SameBits(const btTransform& a, const btTransform& b) {
  return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
         SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

TEST(BulletWorld, StepsBitForBitAsBulletsOwnWorldThroughMovesRestsSleepAndWakes) {
  Scene<btDiscreteDynamicsWorld> plain;
  Scene<BulletWorld> ours;
  bool slept = false, wokeAgain = false;
  for (int step = 0; step < 700; ++step) {  // the crates fall from step 40 to 620
    plain.Step(step);
    ours.Step(step);
    SCOPED_TRACE(step);
    for (size_t i = 0; i < plain.bodies.size(); ++i) {
      const btRigidBody& a = *plain.bodies[i];
      const btRigidBody& b = *ours.bodies[i];
      ASSERT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform())) << "body " << i;
      ASSERT_TRUE(SameBits(a.getInterpolationWorldTransform(), b.getInterpolationWorldTransform())) << "body " << i;
      ASSERT_TRUE(SameBits(a.getLinearVelocity(), b.getLinearVelocity())) << "body " << i;
      ASSERT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity())) << "body " << i;
      ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i;
      if (i >= 2 && a.getActivationState() == ISLAND_SLEEPING) slept = true;
      if (slept && i >= 2 && a.isActive() && step > 300) wokeAgain = true;
    }
    // The broadphase as well: which stage each proxy is on, its box, the pairs.
    const auto& pa = plain.world.getCollisionObjectArray();
    const auto& pb = ours.world.getCollisionObjectArray();
    ASSERT_EQ(pa.size(), pb.size());
    for (int i = 0; i < pa.size(); ++i) {
      const auto* a = static_cast<const btDbvtProxy*>(pa[i]->getBroadphaseHandle());
      const auto* b = static_cast<const btDbvtProxy*>(pb[i]->getBroadphaseHandle());
      ASSERT_EQ(a->stage, b->stage) << "object " << i;
      ASSERT_TRUE(SameBits(a->m_aabbMin, b->m_aabbMin) && SameBits(a->m_aabbMax, b->m_aabbMax)) << "object " << i;
    }
    ASSERT_EQ(plain.broadphase.m_sets[0].m_leaves, ours.broadphase.m_sets[0].m_leaves);
    ASSERT_EQ(plain.broadphase.m_sets[1].m_leaves, ours.broadphase.m_sets[1].m_leaves);
    ASSERT_EQ(plain.broadphase.m_updates_call, ours.broadphase.m_updates_call);
    ASSERT_EQ(plain.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(),
              ours.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    ASSERT_EQ(plain.dispatcher.getNumManifolds(), ours.dispatcher.getNumManifolds());
  }
  // The run went through what it is meant to cover.
  EXPECT_TRUE(slept);
  EXPECT_TRUE(wokeAgain);
}

}  // namespace
