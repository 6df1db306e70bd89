#pragma once
// The physics of one Runtime (an EngineModule, made on first use): a Bullet dynamics world for the
// simulation, a collider tree for queries and the trigger tracker.
//
// Each fixed step, after FixedUpdate:
//  1. transforms in: static colliders and kinematic bodies follow their transforms, dynamic bodies
//     whose transforms were moved from outside are teleported, shapes whose sizes changed are
//     rebuilt, pending forces are applied;
//  2. one Bullet step of exactly the fixed step;
//  3. dynamic bodies (and kinematic ones given MovePosition) write their transforms back; frozen
//     axes are put back exactly;
//  4. trigger pairs are found (tree, then exact shape tests) and the calls dispatched.
// Queries bring the tree up to date with the transforms first, so they see every move at once.
//
// Colliders and rigid bodies register themselves while switched on; components hold the index of
// their entry, entries hold Refs back, so neither side keeps a raw pointer across frames.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/TriggerTracker.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
struct btDbvtBroadphase;

namespace engine {

class BulletWorld;
class Collider;
class RayFan;
class Rigidbody;
struct RaycastHit;

class PhysicsWorld final : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current Runtime.
  static PhysicsWorld& Current();

  void FixedStep(float fixedDeltaTime) override;
  void Shutdown() override;

  // ---- queries (see Physics.h) ----
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
               bool hitTriggers, RaycastHit* hit);
  void OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool hitTriggers,
                     std::vector<Collider*>& out);
  void SyncTransforms();

  // ---- settings ----
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
  int solverIterations() const;
  void SetSolverIterations(int value);
  Vector3 gravity() const;
  void SetGravity(const Vector3& value);

  // The Bullet world, for tools and benchmarks; call SyncTransforms first.
  btDiscreteDynamicsWorld& bullet();
  size_t TriggerPairCount() const { return triggers_.PairCount(); }
  // Pairs of simulated objects whose boxes overlap (each with a dynamic body among them).
  size_t ContactPairCount() const;

  // ---- component hooks ----
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ColliderChanged(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void BodyChanged(Rigidbody& body);
  Rigidbody* AttachedBody(const Collider& collider) const;
  btRigidBody* BulletBody(const Rigidbody& body) const;
  // The body's centre of mass where its transform stands now, also when the transform was moved
  // since the last step (Bullet's pose catches up only then).
  Vector3 CenterOfMassAt(const Rigidbody& body) const;
  // Velocity changes that act at once (impulses), with frozen axes respected.
  void ApplyVelocityChange(Rigidbody& body, const Vector3& linear, const Vector3& angular);

 private:
  friend class RayFan;  // gathers from the tree and the shapes directly
  struct ColliderEntry;
  struct BodyEntry;

  // Transforms in: the query side (tree and shapes), then the Bullet side.
  void SyncQueries();
  void SyncEntry(size_t colliderIndex);
  void SyncQueriesIfNeeded();
  void SyncSimulation(float dt, bool stepping);
  void SyncColliderObjects();
  void SyncSimulationBodies(float dt, bool stepping, bool layersChanged);
  bool RefreshShape(int index);
  void PlaceStaticObject(int index);
  void RemoveStaticObject(int index);
  int FindBodyFor(const Collider& collider) const;
  void Attach(int colliderIndex, int bodyIndex);
  void RebuildBody(int bodyIndex);
  void ApplyBodySettings(int bodyIndex);
  void TeleportBody(int bodyIndex, bool keepVelocity);
  void WriteBack(int bodyIndex);
  void FindTriggerPairs();
  void RefreshLayers();
  bool IsLive(const Collider& collider, uint64_t registration) const;

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<BulletWorld> dynamics_;
  std::unique_ptr<btCollisionShape> emptyShape_;  // stands in for bodies without solid colliders

  std::vector<ColliderEntry> colliders_;
  std::vector<WorldShape> shapes_;  // the query shape of each collider entry, by the same index
  // What ray casts test before shapes, by the same index: compact, so a walk stays in the cache.
  struct RayFilter {
    uint32_t layerBit = 0;  // 0 for a free entry
    bool trigger = false;
  };
  std::vector<RayFilter> rayFilters_;
  uint64_t layerChangeCount_ = 0;
  uint64_t bodyRegistrations_ = 0;  // grows as bodies come and go: a collider's nearest body may change
  std::vector<int> freeColliders_;
  std::vector<BodyEntry> bodies_;
  std::vector<int> freeBodies_;
  ColliderTree tree_;
  TriggerTracker triggers_;
  std::vector<int> candidates_;
  // Trigger pairs: the colliders on bodies (rebuilt after registrations and attachments), and each
  // step's shape tests with the shape versions they saw, so a pair of unchanged shapes is not
  // tested again.
  struct PairTest {
    int a = 0, b = 0;
    uint64_t versionA = 0, versionB = 0;
    bool overlap = false;
    bool operator<(const PairTest& o) const { return a != o.a ? a < o.a : b < o.b; }
  };
  bool ShapesOverlapCached(int a, int b);
  std::vector<int> movingColliders_;
  uint64_t attachments_ = 0, movingCollidersAt_ = ~0ull;
  uint64_t shapeVersions_ = 0;
  std::vector<PairTest> pairTests_, previousPairTests_;
  std::vector<int> movedEntries_;  // collider entries whose transforms moved, for the next sync
  bool scanAll_ = true;            // a change other than a move: the next sync reads every entry
  uint64_t journalEpoch_ = 0;      // the move journal's epoch this world last read in full

  bool simulationDirty_ = true;  // a collider's Bullet shape or fixed object is due
  uint64_t simLayerChanges_ = ~0ull, simMatrixChanges_ = ~0ull;  // as the Bullet side last saw them
  uint64_t registrationCounter_ = 0;
  uint64_t syncedTransformStamp_ = 0;
  bool queriesDirty_ = true;
  bool queriesHitTriggers_ = false;
  Runtime* runtime_ = nullptr;
  PhysicsWorld* previousCurrent_ = nullptr;
};

}  // namespace engine
