#include "engine/physics/BulletWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Bit for bit, so that -0 and 0 or two NaNs are told apart as a computation would see them. Only
// x, y and z count: the fourth float of a Bullet vector is padding. (Bodies need not sit on 16 bytes.)
bool SameBits(const btTransform& a, const btTransform& b) {
#if defined(__SSE2__)
  const auto rows = [](const btTransform& t, int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(i < 3 ? t.getBasis()[i].m_floats : t.getOrigin().m_floats));
  };
  __m128i same = _mm_cmpeq_epi32(rows(a, 0), rows(b, 0));
  for (int i = 1; i < 4; ++i) same = _mm_and_si128(same, _mm_cmpeq_epi32(rows(a, i), rows(b, i)));
  return (_mm_movemask_ps(_mm_castsi128_ps(same)) & 7) == 7;
#else
  for (int i = 0; i < 4; ++i) {
    const btVector3& u = i < 3 ? a.getBasis()[i] : a.getOrigin();
    const btVector3& v = i < 3 ? b.getBasis()[i] : b.getOrigin();
    if (std::memcmp(u.m_floats, v.m_floats, 3 * sizeof(btScalar)) != 0) return false;
  }
  return true;
#endif
}
bool SameBits(btScalar a, btScalar b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

int ShapeRevision(const btCollisionShape* shape) {
  return shape && shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision() : 0;
}

}  // namespace

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

BulletWorld::BulletWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), broadphase_(broadphase) {
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
}

void BulletWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (m_forceUpdateAllAabbs || object->isActive()) RefreshAabb(*object);
  }
}

void BulletWorld::RefreshAabb(btCollisionObject& object) {
  // A dynamic body's box also covers its last pose; those move anyway.
  if (!object.isStaticOrKinematicObject()) {
    updateSingleAabb(&object);
    return;
  }
  if (BoxUnchanged(object)) {
    Restage(*object.getBroadphaseHandle());
    return;
  }
  // updateSingleAabb for an object flagged fixed (kinematic bodies are too): its box padded by the
  // contact threshold, which Bullet takes whatever its size.
  if (object.isStaticObject() && object.getBroadphaseHandle()) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    SetProxyBox(*object.getBroadphaseHandle(), min, max);
  } else {
    updateSingleAabb(&object);
  }
  RecordBox(object);
}

namespace {
// btDbvtBroadphase's own pair search for a proxy that moved (its tree collider).
struct PairSearch final : btDbvt::ICollide {
  btDbvtBroadphase* bp = nullptr;
  btDbvtProxy* proxy = nullptr;
  void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
    if (na == nb) return;
    bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data), static_cast<btDbvtProxy*>(nb->data));
    ++bp->m_newpairs;
  }
  void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};
}  // namespace

// btDbvtBroadphase::setAabb, step for step. Its search for new pairs can find none while no dynamic
// body is in the world (PairFilter); the pair cache is empty then, so the count of pairs tried,
// which only sizes the pass over existing pairs, is never read: the search is left out.
void BulletWorld::SetProxyBox(btBroadphaseProxy& handle, const btVector3& aabbMin, const btVector3& aabbMax) {
  auto& proxy = static_cast<btDbvtProxy&>(handle);
  btDbvtBroadphase& bp = *broadphase_;
  ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool search = false;
  if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {  // from the fixed set back to the moving one
    bp.m_sets[1].remove(proxy.leaf);
    proxy.leaf = bp.m_sets[0].insert(aabb, &proxy);
    search = true;
  } else {
    ++bp.m_updates_call;
    if (Intersect(proxy.leaf->volume, aabb)) {  // moving
      const btVector3 delta = aabbMin - proxy.m_aabbMin;
      btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * bp.m_prediction);
      if (delta[0] < 0) velocity[0] = -velocity[0];
      if (delta[1] < 0) velocity[1] = -velocity[1];
      if (delta[2] < 0) velocity[2] = -velocity[2];
      if (bp.m_sets[0].update(proxy.leaf, aabb, velocity, gDbvtMargin)) {
        ++bp.m_updates_done;
        search = true;
      }
    } else {  // teleported
      bp.m_sets[0].update(proxy.leaf, aabb);
      ++bp.m_updates_done;
      search = true;
    }
  }
  MoveToCurrentStage(proxy);
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  if (!search) return;
  bp.m_needcleanup = true;
  if (bp.m_deferedcollide || !HoldsDynamicBody()) return;
  PairSearch pairs;
  pairs.bp = &bp;
  pairs.proxy = &proxy;
  bp.m_sets[1].collideTTpersistentStack(bp.m_sets[1].m_root, proxy.leaf, pairs);
  bp.m_sets[0].collideTTpersistentStack(bp.m_sets[0].m_root, proxy.leaf, pairs);
}

bool BulletWorld::HoldsDynamicBody() const {
  for (int i = 0; i < m_collisionObjects.size(); ++i)
    if (!m_collisionObjects[i]->isStaticOrKinematicObject()) return true;
  return false;
}

bool BulletWorld::BoxUnchanged(const btCollisionObject& object) const {
  const int index = object.getWorldArrayIndex();
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (index < 0 || size_t(index) >= boxes_.size() || !proxy) return false;
  const BoxRecord& r = boxes_[size_t(index)];
  if (r.object != &object || r.proxyId != proxy->m_uniqueId || r.revision != object.getUpdateRevisionInternal())
    return false;
  // A proxy resting in the fixed set goes back to the moving set on a refresh: that is real work.
  if (static_cast<const btDbvtProxy*>(proxy)->stage == btDbvtBroadphase::STAGECOUNT) return false;
  // A motion state writes a kinematic body's pose without raising the revision.
  if (const btRigidBody* body = btRigidBody::upcast(&object); body && body->getMotionState()) return false;
  return r.shapeRevision == ShapeRevision(object.getCollisionShape()) &&
         SameBits(r.contactThreshold, gContactBreakingThreshold);
}

void BulletWorld::RecordBox(const btCollisionObject& object) {
  const int index = object.getWorldArrayIndex();
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (index < 0 || !proxy) return;
  if (size_t(index) >= boxes_.size()) boxes_.resize(size_t(index) + 1);  // grows with the world, not in a steady step
  BoxRecord& r = boxes_[size_t(index)];
  // Bullet refuses a box it finds absurd (and stops simulating the object): then nothing is known.
  if (object.getActivationState() == DISABLE_SIMULATION) {
    r = BoxRecord{};
    return;
  }
  r.object = &object;
  r.proxyId = proxy->m_uniqueId;
  r.revision = object.getUpdateRevisionInternal();
  r.shapeRevision = ShapeRevision(object.getCollisionShape());
  r.contactThreshold = gContactBreakingThreshold;
}

// What btDbvtBroadphase::setAabb does when the box is the one the proxy has: its leaf in the moving
// set holds the box already, so the tree stays as it is; the proxy moves to the head of the current
// stage's list, and the update is counted.
void BulletWorld::Restage(btBroadphaseProxy& proxy) {
  ++broadphase_->m_updates_call;
  MoveToCurrentStage(proxy);
}

// The head of the current stage's list (setAabb's listremove and listappend).
void BulletWorld::MoveToCurrentStage(btBroadphaseProxy& handle) {
  auto& proxy = static_cast<btDbvtProxy&>(handle);
  btDbvtBroadphase& bp = *broadphase_;
  if (proxy.links[0]) proxy.links[0]->links[1] = proxy.links[1];
  else bp.m_stageRoots[proxy.stage] = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
  proxy.stage = bp.m_stageCurrent;
  proxy.links[0] = nullptr;
  proxy.links[1] = bp.m_stageRoots[proxy.stage];
  if (proxy.links[1]) proxy.links[1]->links[0] = &proxy;
  bp.m_stageRoots[proxy.stage] = &proxy;
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    if (StillAtRest(*body, timeStep)) continue;
    const bool atRest = timeStep != 0 && !body->getMotionState() &&
                        SameBits(body->getInterpolationWorldTransform(), body->getWorldTransform());
    body->saveKinematicState(timeStep);  // raises no revision
    if (size_t(i) >= rests_.size()) rests_.resize(size_t(i) + 1);
    rests_[size_t(i)] = atRest ? RestRecord{body, body->getUpdateRevisionInternal(), timeStep} : RestRecord{};
  }
}

// The velocities from a pose to the same pose depend on that pose and the step only. Untouched
// since (the same revision), the body holds the pose and the velocities that saving them again
// would write.
bool BulletWorld::StillAtRest(const btRigidBody& body, btScalar timeStep) const {
  const int index = body.getWorldArrayIndex();
  if (index < 0 || size_t(index) >= rests_.size()) return false;
  const RestRecord& r = rests_[size_t(index)];
  return r.body == &body && r.revision == body.getUpdateRevisionInternal() && SameBits(r.timeStep, timeStep) &&
         !body.getMotionState();
}

}  // namespace engine
