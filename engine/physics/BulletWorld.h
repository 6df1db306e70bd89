#pragma once
// Bullet's dynamics world with chores of every step cut down to the objects for which they can
// change anything; what the world does is bit for bit what Bullet's own would do.
//  - Pairs form only with a dynamic body among them (PairFilter, installed by the world): nothing
//    reads the contacts of fixed and kinematic objects among themselves (triggers are found apart).
//  - Bullet computes the box of every active object each step, and fixed objects never sleep. A
//    fixed or kinematic object that has not moved since its box was last computed would get the
//    same box again, and a refresh with an unchanged box only puts the broadphase proxy on the
//    current stage list (btDbvtBroadphase::setAabb), which keeps it among the moving proxies; so
//    that is all that is done for it. A new box for such an object goes into the broadphase as
//    setAabb puts it, but while the world holds no dynamic body the search for new pairs, which
//    could find none, is left out.
//  - A kinematic body's velocities come from its last two poses each step. A body that stayed put
//    since the last computation, and still holds the velocities it gave, would get them again.
// Unchanged objects are recognised by their update revision, which Bullet raises whenever a pose, a
// velocity or the shape is set, and by their broadphase proxy's number, which is new whenever the
// object enters the world again. The engine never writes poses or velocities past those setters
// and never changes a shape in place while its object is in the world (a changed body re-enters).
#include <btBulletDynamicsCommon.h>

#include <vector>

struct btDbvtBroadphase;

namespace engine {

class BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  // The layer test, and at least one dynamic body. A body changing between kinematic and dynamic
  // leaves and re-enters the world, so its pairs are judged again.
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  BulletWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* configuration);

  // updateSingleAabb, without the computation when the box cannot have changed.
  void RefreshAabb(btCollisionObject& object);
  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  // What an object's box was last computed from, by its index in the world's object array.
  struct BoxRecord {
    const btCollisionObject* object = nullptr;
    int proxyId = -1;
    int revision = 0;
    int shapeRevision = 0;
    btScalar contactThreshold = 0;
  };
  // A kinematic body whose velocities were last computed from a pose to the same pose.
  struct RestRecord {
    const btRigidBody* body = nullptr;
    int revision = 0;
    btScalar timeStep = 0;
  };

  bool BoxUnchanged(const btCollisionObject& object) const;
  void SetProxyBox(btBroadphaseProxy& proxy, const btVector3& min, const btVector3& max);
  bool HoldsDynamicBody() const;
  void RecordBox(const btCollisionObject& object);
  void Restage(btBroadphaseProxy& proxy);
  void MoveToCurrentStage(btBroadphaseProxy& proxy);
  bool StillAtRest(const btRigidBody& body, btScalar timeStep) const;

  PairFilter pairFilter_;
  btDbvtBroadphase* broadphase_;
  std::vector<BoxRecord> boxes_;
  std::vector<RestRecord> rests_;
};

}  // namespace engine
