/*
 * Free functions over the current PhysicsWorld, which is looked up on each call, so no world is
 * remembered here. Queries first settle whether triggers count and then run in the world; the
 * layer collision matrix is kept by Layers instead.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

namespace {
bool HitsTriggers(PhysicsWorld& world, QueryTriggerInteraction triggers) {
  // UseGlobal reads the world's setting at the moment of the query. Otherwise only Collide
  // includes triggers, and any other value leaves them out.
  return triggers == QueryTriggerInteraction::UseGlobal ? world.queriesHitTriggers()
                                                        : triggers == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  // The null stands for the hit details, which this overload has no place to return.
  return world.Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(world, triggers), nullptr);
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
             uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  return world.Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(world, triggers), &hitInfo);
}

std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  // The vector is new on each call; callers that query often can keep their own and use the
  // NonAlloc form.
  OverlapSphereNonAlloc(position, radius, out, layerMask, triggers);
  return out;
}

int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.OverlapSphere(position, radius, layerMask, HitsTriggers(world, triggers), results);
  // The count is the full size of the vector after the query.
  return int(results.size());
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The matrix covers layers 0 to 31; a pair with either index outside is dropped without an
  // error.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  Layers::SetIgnoreCollision(layer1, layer2, ignore);  // the world sees the new matrix at its next step
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  // Layers stores whether a pair collides, so the answer is inverted. Layers out of range report
  // false, the same as a pair that is not ignored.
  return !Layers::GetCollision(layer1, layer2);
}

// From here on the settings pass straight through, so a value applies to the world current at the
// time of the call.
bool queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers(); }
void SetQueriesHitTriggers(bool value) { PhysicsWorld::Current().SetQueriesHitTriggers(value); }
int defaultSolverIterations() { return PhysicsWorld::Current().solverIterations(); }
void SetDefaultSolverIterations(int value) { PhysicsWorld::Current().SetSolverIterations(value); }
Vector3 gravity() { return PhysicsWorld::Current().gravity(); }
void SetGravity(const Vector3& value) { PhysicsWorld::Current().SetGravity(value); }
void SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine::Physics
