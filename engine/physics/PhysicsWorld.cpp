/*
 * Keeps two views of the same colliders: world-space shapes in a bounding tree, which answer rays,
 * sphere overlaps and trigger tests, and Bullet objects, which take part in the simulation.
 * Transform changes are pulled in lazily, by comparing change stamps before a query or a step. A
 * fixed step syncs both views, lets Bullet move the bodies, writes their poses back to the
 * transforms and then looks for trigger pairs. A collider under a registered rigid body becomes a
 * child of that body's compound, and a solid one without a body becomes a static Bullet object.
 * Dirty flags put off rebuilding until the next sync, and Bullet objects must leave the dynamics
 * world before a shape they point to is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MoveJournal.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// The world constructed last, as long as it is alive. Each world remembers the one before it and
// puts it back on destruction, so worlds are expected to nest.
PhysicsWorld* g_current = nullptr;

// Grows with every transform change anywhere: while it stands still, queries skip re-checking
// each collider's transform.
uint64_t GlobalTransformStamp() { return Transform::GlobalChangeStamp(); }

constexpr float kEmptyBodyRadius = 0.01f;

// Used only as a weight for the centre of mass. The capsule is a full sphere plus a cylinder of
// length 2 * halfSegment: radius 0.5 and halfSegment 0.5 give about 0.524 + 0.785 = 1.309.
float ShapeVolume(const WorldShape& s) {
  switch (s.kind) {
    case ColliderShape::Box: return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ColliderShape::Sphere: return 4.18879f * s.radius * s.radius * s.radius;
    case ColliderShape::Capsule:
      return 4.18879f * s.radius * s.radius * s.radius + 6.28319f * s.radius * s.radius * s.halfSegment;
  }
  return 0;
}

// Centre and axes are left out on purpose. They go into the pose of the Bullet object or compound
// child, so a collider that merely moves or turns keeps its Bullet shape.
bool SameDimensions(const WorldShape& a, const WorldShape& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.halfSegment == b.halfSegment && a.capsuleAxis == b.capsuleAxis;
}

// Sizes are raised to at least 1e-4 so that a flat or zero-scaled collider still gives Bullet a
// shape with some extent. The query shape is not changed by this.
std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& s) {
  switch (s.kind) {
    case ColliderShape::Box: {
      const Vector3 h = glm::max(s.halfExtents, Vector3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBullet(h));
      // The collision margin shrinks with thin boxes: a smallest half extent of 0.1 gives 0.02,
      // and from 0.2 upwards it stays at 0.04.
      box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    case ColliderShape::Capsule: {
      // Bullet's capsule height is the distance between the two cap centres, without the caps,
      // which is exactly twice the half segment.
      const float r = std::max(s.radius, 1e-4f), height = 2 * s.halfSegment;
      if (s.capsuleAxis == 0) return std::make_unique<btCapsuleShapeX>(r, height);
      if (s.capsuleAxis == 2) return std::make_unique<btCapsuleShapeZ>(r, height);
      return std::make_unique<btCapsuleShape>(r, height);
    }
  }
  return nullptr;
}

// One factor per axis, 0 when its flag is set and 1 when it is free, so multiplying a vector by
// the result removes the frozen components.
Vector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return Vector3(HasAny(c, x) ? 0.f : 1.f, HasAny(c, y) ? 0.f : 1.f, HasAny(c, z) ? 0.f : 1.f);
}
Vector3 LinearFactors(RigidbodyConstraints c) {
  return AxisFactors(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                     RigidbodyConstraints::FreezePositionZ);
}
Vector3 AngularFactors(RigidbodyConstraints c) {
  return AxisFactors(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                     RigidbodyConstraints::FreezeRotationZ);
}

// Shortens a vector without turning it: length 14 with a limit of 7 is scaled by 0.5. A negative
// limit means no limit, and a zero vector never reaches the division.
Vector3 ClampLength(const Vector3& v, float maxLength) {
  const float len2 = glm::dot(v, v);
  if (maxLength >= 0 && len2 > maxLength * maxLength) return v * (maxLength / std::sqrt(len2));
  return v;
}

// Bullet multiplies velocity by (1 - damping)^dt, so this mapping yields a decay of exp(-drag *
// dt), whatever the step length. Drag 1 becomes about 0.632; from about 6.9 upwards the cap of
// 0.999 holds. Negative drag counts as none.
float DragToDamping(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 0.999f); }

}  // namespace

// One slot per registered collider. Its index is also the id in shapes_, rayFilters_ and the tree,
// so these stay parallel. Slots are reused after unregistering, therefore an index alone does not
// identify a collider over time; `order` does.
struct PhysicsWorld::ColliderEntry {
  Ref<Collider> collider;
  uint64_t order = 0;  // registration sequence: the order of query results
  uint64_t stamp = 0;  // transform stamp of the last sync; 0 forces one
  int body = -1;       // entry of the rigid body, -1 when static
  // The hierarchy's and the bodies' change counts when `body` was last looked for from a move:
  // while both stand still the search would find the same body.
  uint64_t bodySoughtAtHierarchy = ~0ull, bodySoughtAtRegistrations = ~0ull;
  int layer = 0;       // as given to Bullet
  uint32_t collisionMask = 0;
  bool live = false;
  bool trigger = false;
  bool shapeDirty = true;        // a size, the centre or the trigger flag changed
  bool bulletShapeDirty = true;  // the Bullet shape must be made again
  bool placeStatic = true;       // the static Bullet object must be (re)placed
  uint64_t shapeVersion = 0;     // new with every refresh of the query shape
  // Owned here, while the static object below or the body's compound holds a plain pointer to it.
  // Either must be out of the dynamics world before this is replaced.
  std::unique_ptr<btConvexShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static solid colliders only
  ColliderTree::Leaf leaf;
};

// One slot per registered rigid body. `rigid` stays null until the first sync builds it, and a
// body that is live may be out of the Bullet world for a while as its compound or settings wait to
// be redone.
struct PhysicsWorld::BodyEntry {
  Ref<Rigidbody> body;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<int> colliders;   // attached collider entries
  Vector3 centerOfMass{0, 0, 0};  // from the object's origin, in the object's rotated frame
  uint64_t stamp = 0;
  int layer = 0;
  uint32_t collisionMask = 0;
  bool live = false;
  bool inWorld = false;
  bool empty = true;  // no solid collider: touches nothing
  bool compoundDirty = true;
  bool settingsDirty = true;
  bool movedThisStep = false;  // MovePosition / MoveRotation applied: write the transform back
  // The object's pose going into the step, kept so that frozen axes can be put back exactly
  // afterwards.
  Vector3 stepStartPosition{0, 0, 0};
  Quaternion stepStartRotation{1, 0, 0, 0};
};

// Bullet's world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
// these are made first and have to outlive it.
PhysicsWorld::PhysicsWorld() {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  dynamics_->getSolverInfo().m_numIterations = 6;
  // Sleeping objects keep their boxes; fixed ones and bodies that did not move keep them too (BulletWorld).
  dynamics_->setForceUpdateAllAabbs(false);
  emptyShape_ = std::make_unique<btSphereShape>(kEmptyBodyRadius);
  runtime_ = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
  previousCurrent_ = g_current;
  g_current = this;
}

// Objects are taken out of the Bullet world before the entries that own them are cleared, and the
// world goes before the parts it points to. If a newer world is current, g_current is left alone.
PhysicsWorld::~PhysicsWorld() {
  for (auto& b : bodies_)
    if (b.inWorld) dynamics_->removeRigidBody(b.rigid.get());
  for (auto& c : colliders_)
    if (c.object) dynamics_->removeCollisionObject(c.object.get());
  bodies_.clear();
  colliders_.clear();
  dynamics_.reset();
  if (g_current == this) g_current = previousCurrent_;
}

// The remembered world is used only if it was made under the Runtime that is current now; after a
// switch of Runtime the lookup goes through that Runtime instead.
PhysicsWorld& PhysicsWorld::Current() {
  Runtime& runtime = Runtime::Current();
  if (g_current && g_current->runtime_ == &runtime) return *g_current;
  return runtime.Require<PhysicsWorld>();
}

void PhysicsWorld::Shutdown() { triggers_.Clear(); }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *dynamics_; }

// Counts pairs whose bounding boxes overlap in the broadphase, so it can be higher than the number
// of pairs that really touch.
size_t PhysicsWorld::ContactPairCount() const {
  return size_t(broadphase_->getOverlappingPairCache()->getNumOverlappingPairs());
}

// ---- settings ----

int PhysicsWorld::solverIterations() const { return dynamics_->getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int value) { dynamics_->getSolverInfo().m_numIterations = std::max(1, value); }
Vector3 PhysicsWorld::gravity() const { return FromBullet(dynamics_->getGravity()); }
void PhysicsWorld::SetGravity(const Vector3& value) {
  dynamics_->setGravity(ToBullet(value));  // reaches every body that uses world gravity
  for (auto& b : bodies_)
    if (b.live && b.rigid) b.rigid->activate(true);
}

// ---- registration ----

void PhysicsWorld::Register(Collider& collider) {
  // An entry index of -1 marks an unregistered collider, which makes a second registration
  // harmless.
  if (collider.worldEntry_ >= 0) return;
  int index;
  if (!freeColliders_.empty()) {
    index = freeColliders_.back();
    freeColliders_.pop_back();
    colliders_[size_t(index)] = ColliderEntry{};
  } else {
    index = int(colliders_.size());
    colliders_.emplace_back();
    shapes_.emplace_back();
    rayFilters_.emplace_back();
  }
  ColliderEntry& e = colliders_[size_t(index)];
  e.collider = &collider;
  // Taken from a counter that only grows, not from the slot. Query results therefore keep the
  // order of registration even when a freed low slot is used again.
  e.order = ++registrationCounter_;
  e.live = true;
  simulationDirty_ = true;
  collider.worldEntry_ = index;
  // The body has to be known before RefreshShape below, because the tree leaf is inserted as
  // moving or fixed depending on it.
  e.body = FindBodyFor(collider);
  ++attachments_;
  if (e.body >= 0) {
    bodies_[size_t(e.body)].colliders.push_back(index);
    bodies_[size_t(e.body)].compoundDirty = true;
  }
  collider.transform()->WatchMoves();
  e.stamp = collider.transform()->ChangeStamp();
  RefreshShape(index);
  queriesDirty_ = scanAll_ = true;
}

// Everything that points at the entry's shape is detached first: the compound's body leaves the
// world and the static object is removed. Only then does resetting the entry free the shape and
// hand the slot to the free list.
void PhysicsWorld::Unregister(Collider& collider) {
  const int index = collider.worldEntry_;
  if (index < 0 || size_t(index) >= colliders_.size() || !colliders_[size_t(index)].live) {
    collider.worldEntry_ = -1;
    return;
  }
  ColliderEntry& e = colliders_[size_t(index)];
  if (e.body >= 0) {
    BodyEntry& b = bodies_[size_t(e.body)];
    std::erase(b.colliders, index);
    b.compoundDirty = true;
    // Its compound still holds this collider's shape: out of the world until it is rebuilt.
    if (b.inWorld) {
      dynamics_->removeRigidBody(b.rigid.get());
      b.inWorld = false;
    }
  }
  RemoveStaticObject(index);
  tree_.Remove(e.leaf);
  rayFilters_[size_t(index)] = RayFilter{};
  e = ColliderEntry{};
  ++attachments_;
  freeColliders_.push_back(index);
  collider.worldEntry_ = -1;
  queriesDirty_ = scanAll_ = true;
}

// Only marks the entry; the shape is recomputed by the next sync. A full scan is requested because
// a changed size or trigger flag is not a move, so the journal of moved transforms need not list
// it.
void PhysicsWorld::ColliderChanged(Collider& collider) {
  const int index = collider.worldEntry_;
  if (index < 0) return;
  colliders_[size_t(index)].shapeDirty = true;
  queriesDirty_ = scanAll_ = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.worldEntry_ >= 0) return;
  // Invalidates the body searches that SyncEntry remembers, since a new body may now be the
  // nearest one for colliders below it.
  ++bodyRegistrations_;
  int index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
    bodies_[size_t(index)] = BodyEntry{};
  } else {
    index = int(bodies_.size());
    bodies_.emplace_back();
  }
  BodyEntry& e = bodies_[size_t(index)];
  e.body = &body;
  e.live = true;
  // Must be set before the loop below: FindBodyFor skips rigid bodies without an entry and would
  // otherwise not find this one.
  body.worldEntry_ = index;
  // Colliders below that now have this body as their nearest one move onto it.
  for (Collider* c : body.gameObject()->GetComponentsInChildren<Collider>(false)) {
    if (c->worldEntry_ < 0) continue;
    const int nearest = FindBodyFor(*c);
    if (nearest != colliders_[size_t(c->worldEntry_)].body) Attach(c->worldEntry_, nearest);
  }
  // Built by the next sync, once its colliders' shapes are ready.
  queriesDirty_ = scanAll_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  const int index = body.worldEntry_;
  // Cleared before the colliders look for a new body, so that FindBodyFor passes over this one and
  // finds the next registered body further up, or none.
  body.worldEntry_ = -1;
  ++bodyRegistrations_;
  body.velocity_ = Vec3::zero;
  body.angularVelocity_ = Vec3::zero;
  if (index < 0 || size_t(index) >= bodies_.size() || !bodies_[size_t(index)].live) return;
  BodyEntry& e = bodies_[size_t(index)];
  if (e.inWorld) dynamics_->removeRigidBody(e.rigid.get());
  // The list is moved out because resetting the entry would lose it, and the slot may be reused
  // from then on.
  const std::vector<int> attached = std::move(e.colliders);
  e = BodyEntry{};
  freeBodies_.push_back(index);
  for (int ci : attached) {
    // Detached by hand so that Attach does not treat the slot that was just reset as the old body.
    // Marking it for static placement covers the case in which no other body is found.
    colliders_[size_t(ci)].body = -1;
    colliders_[size_t(ci)].placeStatic = true;
    simulationDirty_ = true;
    ++attachments_;
    if (Collider* c = colliders_[size_t(ci)].collider.Get()) Attach(ci, FindBodyFor(*c));
  }
}

// Mass, drag, gravity use and the like reach Bullet at the next sync through settingsDirty.
// Velocity on frozen axes is the exception and is cleared right here.
void PhysicsWorld::BodyChanged(Rigidbody& body) {
  if (body.worldEntry_ < 0) return;
  BodyEntry& e = bodies_[size_t(body.worldEntry_)];
  e.settingsDirty = true;
  if (e.rigid && !body.isKinematic_) {
    // Frozen axes lose their velocity at once, so that reading it back agrees.
    e.rigid->setLinearVelocity(e.rigid->getLinearVelocity() * ToBullet(LinearFactors(body.constraints_)));
    e.rigid->setAngularVelocity(e.rigid->getAngularVelocity() * ToBullet(AngularFactors(body.constraints_)));
  }
}

// Reads the attachment stored at the last sync or registration, so a change of parent made since
// then does not show yet.
Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
  if (collider.worldEntry_ < 0) return nullptr;
  const int b = colliders_[size_t(collider.worldEntry_)].body;
  return b >= 0 ? bodies_[size_t(b)].body.Get() : nullptr;
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& body) const {
  return body.worldEntry_ >= 0 ? bodies_[size_t(body.worldEntry_)].rigid.get() : nullptr;
}

// Combines the transform as it is now with the centre found at the last rebuild. An unregistered
// body answers with its own position.
Vector3 PhysicsWorld::CenterOfMassAt(const Rigidbody& body) const {
  const Transform* t = body.transform();
  if (body.worldEntry_ < 0) return t->position();
  return t->position() + t->rotation() * bodies_[size_t(body.worldEntry_)].centerOfMass;
}

// Adds to the current velocities with frozen axes masked out. Only the angular result is limited,
// to the body's maximum, and the body is woken so the change takes effect. Before the first sync
// has built the Bullet body this does nothing.
void PhysicsWorld::ApplyVelocityChange(Rigidbody& body, const Vector3& linear, const Vector3& angular) {
  btRigidBody* rigid = BulletBody(body);
  if (!rigid) return;
  const Vector3 lf = LinearFactors(body.constraints_), af = AngularFactors(body.constraints_);
  rigid->setLinearVelocity(rigid->getLinearVelocity() + ToBullet(linear * lf));
  const Vector3 w = FromBullet(rigid->getAngularVelocity()) + angular * af;
  rigid->setAngularVelocity(ToBullet(ClampLength(w, body.maxAngularVelocity_)));
  rigid->activate(true);
}

// Walks from the collider's own object up through its parents and stops at the first registered
// body. A rigid body that is not registered is passed over, so the collider can belong to one
// higher up.
int PhysicsWorld::FindBodyFor(const Collider& collider) const {
  for (const GameObject* o = collider.gameObject(); o; o = o->parentObject())
    for (const auto& component : o->components())
      if (auto* rb = dynamic_cast<const Rigidbody*>(component.get()))
        if (rb->worldEntry_ >= 0) return rb->worldEntry_;
  return -1;
}

// Moves a collider between bodies, or to none with -1. Both compounds are marked for rebuilding,
// and the old body leaves the Bullet world at once because its compound still points to this
// collider's shape.
void PhysicsWorld::Attach(int colliderIndex, int bodyIndex) {
  ColliderEntry& e = colliders_[size_t(colliderIndex)];
  if (e.body >= 0) {
    BodyEntry& old = bodies_[size_t(e.body)];
    std::erase(old.colliders, colliderIndex);
    old.compoundDirty = true;
    if (old.inWorld) {  // its compound holds this collider's shape, which may be replaced
      dynamics_->removeRigidBody(old.rigid.get());
      old.inWorld = false;
    }
  }
  e.body = bodyIndex;
  ++attachments_;
  if (bodyIndex >= 0) {
    // A collider with a body is simulated as part of the compound; a static object left behind
    // would collide with that same body.
    RemoveStaticObject(colliderIndex);
    bodies_[size_t(bodyIndex)].colliders.push_back(colliderIndex);
    bodies_[size_t(bodyIndex)].compoundDirty = true;
  } else {
    e.placeStatic = true;
    simulationDirty_ = true;
  }
  queriesDirty_ = scanAll_ = true;
}

// The registration number is compared as well as the pointer: a collider switched off and on again
// may get the same slot back, but it gets a new number.
bool PhysicsWorld::IsLive(const Collider& collider, uint64_t registration) const {
  const int i = collider.worldEntry_;
  return i >= 0 && size_t(i) < colliders_.size() && colliders_[size_t(i)].live &&
         colliders_[size_t(i)].collider == &collider && colliders_[size_t(i)].order == registration;
}

// ---- transforms in ----

bool PhysicsWorld::RefreshShape(int index) {
  // Recomputes the world-space shape from the transform and the component, then updates the tree
  // leaf and the ray filter to match. Bullet objects are not touched here; flags record what the
  // simulation side has to redo.
  ColliderEntry& e = colliders_[size_t(index)];
  Collider* c = e.collider.Get();
  if (!c) return false;
  const Transform* t = c->transform();
  const Quaternion q = t->rotation();
  // Mirroring scales are negative; sizes need the magnitude only.
  const Vector3 scale = glm::abs(t->lossyScale());
  WorldShape w;
  w.kind = c->shape();
  for (int i = 0; i < 3; ++i) {
    Vector3 unit(0);
    unit[i] = 1;
    w.axis[i] = glm::normalize(q * unit);
  }
  switch (w.kind) {
    case ColliderShape::Box: {
      const auto* box = static_cast<const BoxCollider*>(c);
      w.center = t->TransformPoint(box->center());
      w.halfExtents = glm::abs(box->size()) * scale * 0.5f;
      break;
    }
    case ColliderShape::Sphere: {
      const auto* sphere = static_cast<const SphereCollider*>(c);
      w.center = t->TransformPoint(sphere->center());
      // A sphere cannot become an ellipsoid, so the largest axis scale counts: radius 0.5 under
      // scale (1, 2, 3) becomes 1.5.
      w.radius = std::fabs(sphere->radius()) * std::max({scale.x, scale.y, scale.z});
      break;
    }
    case ColliderShape::Capsule: {
      const auto* capsule = static_cast<const CapsuleCollider*>(c);
      const int d = capsule->direction();
      w.center = t->TransformPoint(capsule->center());
      w.capsuleAxis = d;
      // The radius follows the larger scale of the two axes across the capsule. For direction 1
      // (Y) these are axes 2 and 0.
      w.radius = std::fabs(capsule->radius()) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      // The component's height includes both caps. Height 2 with radius 0.5 leaves a half segment
      // of 0.5, while a height below the diameter gives 0, which is a sphere.
      w.halfSegment = std::max(0.0f, std::fabs(capsule->height()) * scale[d] * 0.5f - w.radius);
      break;
    }
  }
  const bool trigger = c->isTrigger();
  // Compared with the previous shape, so this must come before shapes_ is overwritten below.
  if (!e.shape || !SameDimensions(w, shapes_[size_t(index)])) e.bulletShapeDirty = true;
  if (trigger != e.trigger) {
    e.trigger = trigger;
    e.bulletShapeDirty = true;  // moves between the simulation and the trigger-only side
  }
  // A static object carries the world pose itself and must be placed again after any refresh. With
  // a body, the pose is part of the compound instead.
  if (e.body < 0) e.placeStatic = true;
  if (e.bulletShapeDirty || e.placeStatic) simulationDirty_ = true;
  shapes_[size_t(index)] = w;
  // Lets ShapesOverlapCached recognise a shape that has not been refreshed since an earlier test.
  e.shapeVersion = ++shapeVersions_;
  e.shapeDirty = false;
  Vector3 min, max;
  w.Bounds(min, max);
  const bool moving = e.body >= 0;
  const uint32_t layerBit = 1u << (c->gameObject()->layer() & 31);
  if (!e.leaf) {
    e.leaf = tree_.Insert(index, min, max, moving, layerBit, trigger);
  } else {
    tree_.Update(e.leaf, min, max, moving);
    tree_.SetLayers(index, layerBit, trigger);
  }
  rayFilters_[size_t(index)] = {layerBit, trigger};
  return true;
}

void PhysicsWorld::SyncQueries() {
  // A full pass is needed when something was marked dirty without a move, or when the journal's
  // epoch is not the one remembered at the end of the last sync, since its entries may then not
  // cover all moves.
  if (scanAll_ || journalEpoch_ != MoveJournal::Epoch()) {
    scanAll_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) SyncEntry(i);
  } else {
    // Only colliders whose transforms moved since the last sync, in entry order as a full pass takes them.
    movedEntries_.clear();
    for (const Ref<Transform>& moved : MoveJournal::Entries()) {
      const Transform* t = moved.Get();
      if (!t) continue;
      for (const auto& component : t->gameObject()->components()) {
        if (!component->isCollider()) continue;
        const auto* c = static_cast<const Collider*>(component.get());
        const int index = c->worldEntry_;
        // The slot must really hold this collider, since the index by itself could refer to an
        // entry of something else.
        if (index >= 0 && size_t(index) < colliders_.size() && colliders_[size_t(index)].collider == c)
          movedEntries_.push_back(index);
      }
    }
    // A collider can be listed more than once; sorting brings repeats together for removal and
    // restores slot order.
    std::sort(movedEntries_.begin(), movedEntries_.end());
    movedEntries_.erase(std::unique(movedEntries_.begin(), movedEntries_.end()), movedEntries_.end());
    for (int i : movedEntries_) SyncEntry(size_t(i));
  }
  MoveJournal::Clear();
  // Read after the clear. A different value at the next sync sends it through the full pass.
  journalEpoch_ = MoveJournal::Epoch();
}

void PhysicsWorld::SyncEntry(size_t i) {
  ColliderEntry& e = colliders_[i];
  if (!e.live) return;
  Collider* c = e.collider.Get();
  if (!c) return;
  const uint64_t stamp = c->transform()->ChangeStamp();
  // Nothing to do unless the transform or the collider's own settings changed. This also skips
  // moves that WriteBack made itself, because it has already stored their stamps.
  if (stamp == e.stamp && !e.shapeDirty) return;
  if (stamp != e.stamp) {
    e.stamp = stamp;
    // Moved from outside: it may have a new parent, and so a new body, or a new place on its body.
    const uint64_t hierarchy = GameObject::HierarchyChangeCount();
    // Walking up the parents is the costly part of a move, so the last answer stands while neither
    // the hierarchy nor the set of registered bodies has changed.
    const bool sameBodies = e.bodySoughtAtHierarchy == hierarchy && e.bodySoughtAtRegistrations == bodyRegistrations_;
    const int nearest = sameBodies ? e.body : FindBodyFor(*c);
    e.bodySoughtAtHierarchy = hierarchy;
    e.bodySoughtAtRegistrations = bodyRegistrations_;
    // If the body stays the same, a collider on a child object may still have shifted relative to
    // it, so the compound is marked for rebuilding. A collider on the body's own object keeps its
    // place as the body moves.
    if (nearest != e.body) Attach(int(i), nearest);
    else if (e.body >= 0 && bodies_[size_t(e.body)].body.Get() &&
             bodies_[size_t(e.body)].body->gameObject() != c->gameObject())
      bodies_[size_t(e.body)].compoundDirty = true;
  }
  RefreshShape(int(i));
}

// Updates the layer bits in the filters and the tree without recomputing shapes. Layer 9, for
// instance, becomes the bit 512.
void PhysicsWorld::RefreshLayers() {
  layerChangeCount_ = GameObject::LayerChangeCount();
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (const Collider* c = colliders_[i].live ? colliders_[i].collider.Get() : nullptr) {
      rayFilters_[i].layerBit = 1u << (c->gameObject()->layer() & 31);
      if (colliders_[i].leaf) tree_.SetLayers(int(i), rayFilters_[i].layerBit, rayFilters_[i].trigger);
    }
}

// Layers are checked separately because they have their own change count. Beyond that, an
// unchanged global stamp and no dirty flag mean that the tree is up to date and the query costs no
// pass at all.
void PhysicsWorld::SyncQueriesIfNeeded() {
  if (layerChangeCount_ != GameObject::LayerChangeCount()) RefreshLayers();
  if (!queriesDirty_ && GlobalTransformStamp() == syncedTransformStamp_) return;
  SyncQueries();
  syncedTransformStamp_ = GlobalTransformStamp();
  queriesDirty_ = false;
}

void PhysicsWorld::SyncTransforms() {
  // Not stepping: pending forces and MovePosition requests stay queued for the next fixed step.
  SyncSimulation(0, false);
  syncedTransformStamp_ = GlobalTransformStamp();
  queriesDirty_ = false;
}

void PhysicsWorld::RemoveStaticObject(int index) {
  ColliderEntry& e = colliders_[size_t(index)];
  if (!e.object) return;
  dynamics_->removeCollisionObject(e.object.get());
  e.object.reset();
  // Asks for a new placement by default; PlaceStaticObject clears the flag again where none is
  // wanted.
  e.placeStatic = true;
  simulationDirty_ = true;
}

void PhysicsWorld::PlaceStaticObject(int index) {
  ColliderEntry& e = colliders_[size_t(index)];
  e.placeStatic = false;
  Collider* c = e.collider.Get();
  // Triggers and colliders with a body have no static object of their own, so a leftover one is
  // removed and the flag cleared to keep later passes from trying again.
  if (!c || e.trigger || e.body >= 0) {
    RemoveStaticObject(index);
    e.placeStatic = false;
    return;
  }
  const int layer = c->gameObject()->layer();
  const uint32_t mask = Layers::CollisionMask(layer);
  // Bullet takes the layer bit and mask only when an object is added, so a change of either, or of
  // the shape, means removing the object and adding it anew.
  if (e.object && (e.object->getCollisionShape() != e.shape.get() || layer != e.layer || mask != e.collisionMask))
    RemoveStaticObject(index);
  const WorldShape& w = shapes_[size_t(index)];
  // btMatrix3x3 is filled row by row while the shape's axes are the columns, hence the x
  // components of all three axes come first.
  const btMatrix3x3 basis(w.axis[0].x, w.axis[1].x, w.axis[2].x, w.axis[0].y, w.axis[1].y, w.axis[2].y, w.axis[0].z,
                          w.axis[1].z, w.axis[2].z);
  const btTransform pose(basis, ToBullet(w.center));
  if (!e.object) {
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    // Set before the object is added, so that its first bounding box is computed in the right
    // place.
    e.object->setWorldTransform(pose);
    e.object->setUserIndex(index);
    e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    e.layer = layer;
    e.collisionMask = mask;
    dynamics_->addCollisionObject(e.object.get(), int(1u << layer), int(mask));
  } else {
    e.object->setWorldTransform(pose);
    // The step does not update the boxes of fixed objects, so one that was moved has to refresh
    // its own.
    dynamics_->RefreshAabb(*e.object);
  }
  e.placeStatic = false;
}

// Puts the centre of mass and the compound together from the attached solid colliders, then points
// the Bullet body at the new shape. It expects the colliders' Bullet shapes to be up to date,
// which SyncSimulation ensures by handling colliders first.
void PhysicsWorld::RebuildBody(int bodyIndex) {
  BodyEntry& e = bodies_[size_t(bodyIndex)];
  Rigidbody* rb = e.body.Get();
  if (!rb) return;
  if (e.inWorld) {
    dynamics_->removeRigidBody(e.rigid.get());
    e.inWorld = false;
  }
  const Transform* t = rb->transform();
  const Vector3 p = t->position();
  const Quaternion q = t->rotation();
  const Quaternion qi = glm::inverse(q);
  // Centre of mass: the volume-weighted centre of the solid colliders.
  Vector3 com(0);
  float volume = 0;
  for (int ci : e.colliders) {
    if (colliders_[size_t(ci)].trigger) continue;
    // The tiny minimum lets a solid collider of zero size still count, so its body is not taken
    // for an empty one.
    const float v = std::max(ShapeVolume(shapes_[size_t(ci)]), 1e-9f);
    com += (qi * (shapes_[size_t(ci)].center - p)) * v;
    volume += v;
  }
  // A collider of volume 1 at x = 0 and one of volume 3 at x = 4 put the centre at 12 / 4 = 3.
  e.centerOfMass = volume > 0 ? com / volume : Vector3(0);
  e.empty = volume == 0;
  auto compound = std::make_unique<btCompoundShape>();
  for (int ci : e.colliders) {
    ColliderEntry& ce = colliders_[size_t(ci)];
    Collider* c = ce.collider.Get();
    if (ce.trigger || !c || !ce.shape) continue;
    const Quaternion relative = qi * c->transform()->rotation();
    // Bullet places a body's origin at its centre of mass, so the children are offset from there
    // and not from the object's origin.
    const Vector3 offset = qi * (shapes_[size_t(ci)].center - p) - e.centerOfMass;
    compound->addChildShape(ToBullet(relative, offset), ce.shape.get());
  }
  btCollisionShape* shape = e.empty ? static_cast<btCollisionShape*>(emptyShape_.get()) : compound.get();
  const btTransform pose = ToBullet(q, p + q * e.centerOfMass);
  if (!e.rigid) {
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, shape, btVector3(1, 1, 1));
    info.m_startWorldTransform = pose;
    e.rigid = std::make_unique<btRigidBody>(info);
    // Velocities set on the component before the Bullet body existed are handed over at the first
    // build. Later rebuilds keep what Bullet already has.
    e.rigid->setLinearVelocity(ToBullet(rb->velocity_));
    e.rigid->setAngularVelocity(ToBullet(rb->angularVelocity_));
  } else {
    e.rigid->setCollisionShape(shape);
  }
  e.rigid->setWorldTransform(pose);
  e.rigid->setInterpolationWorldTransform(pose);
  e.rigid->setUserIndex(bodyIndex);
  // The previous compound is freed only here, once the rigid body no longer refers to it.
  e.compound = std::move(compound);
  e.stamp = t->ChangeStamp();
  // Has to be cleared before the call below, because ApplyBodySettings returns early for a body
  // whose compound is still dirty.
  e.compoundDirty = false;
  e.settingsDirty = true;
  ApplyBodySettings(bodyIndex);
}

// Writes the component's settings into the Bullet body. The body is taken out and added again
// because Bullet reads its layer bit, its mask and whether it is kinematic when it is added.
void PhysicsWorld::ApplyBodySettings(int bodyIndex) {
  BodyEntry& e = bodies_[size_t(bodyIndex)];
  Rigidbody* rb = e.body.Get();
  if (!rb || !e.rigid || e.compoundDirty) return;
  btRigidBody& r = *e.rigid;
  if (e.inWorld) {
    dynamics_->removeRigidBody(&r);
    e.inWorld = false;
  }
  if (rb->isKinematic_) {
    r.setMassProps(0, btVector3(0, 0, 0));
    r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body must not fall asleep, as it moves by its transform and not by forces.
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (e.empty) inertia.setValue(0.1f * rb->mass_, 0.1f * rb->mass_, 0.1f * rb->mass_);
    else e.compound->calculateLocalInertia(rb->mass_, inertia);
    r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    r.setMassProps(rb->mass_, inertia);
    // Forced, because Bullet's ordinary state change does not leave DISABLE_DEACTIVATION, which a
    // formerly kinematic body still carries.
    r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
  }
  r.updateInertiaTensor();
  // The flag has to be right before addRigidBody below, which hands the world's gravity to bodies
  // that do not have it set. Clearing the body's own gravity as well removes what an earlier add
  // gave it.
  if (rb->useGravity_ && !rb->isKinematic_) {
    r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(btVector3(0, 0, 0));
  }
  r.setDamping(DragToDamping(rb->drag_), DragToDamping(rb->angularDrag_));
  const Vector3 lf = LinearFactors(rb->constraints_), af = AngularFactors(rb->constraints_);
  r.setLinearFactor(ToBullet(lf));
  r.setAngularFactor(ToBullet(af));
  r.setLinearVelocity(r.getLinearVelocity() * ToBullet(lf));
  r.setAngularVelocity(r.getAngularVelocity() * ToBullet(af));
  e.layer = rb->gameObject()->layer();
  e.collisionMask = Layers::CollisionMask(e.layer);
  // A body without solid colliders collides with nothing but still moves.
  dynamics_->addRigidBody(&r, int(1u << e.layer), e.empty ? 0 : int(e.collisionMask));
  e.inWorld = true;
  e.settingsDirty = false;
}

// Takes the pose from the transform. Both the current and the interpolation pose are set, so
// Bullet does not read the jump as motion between two steps.
void PhysicsWorld::TeleportBody(int bodyIndex, bool keepVelocity) {
  BodyEntry& e = bodies_[size_t(bodyIndex)];
  Rigidbody* rb = e.body.Get();
  if (!rb || !e.rigid) return;
  const Transform* t = rb->transform();
  const Quaternion q = t->rotation();
  const btTransform pose = ToBullet(q, t->position() + q * e.centerOfMass);
  e.rigid->setWorldTransform(pose);
  e.rigid->setInterpolationWorldTransform(pose);
  if (!keepVelocity) {
    e.rigid->setLinearVelocity(btVector3(0, 0, 0));
    e.rigid->setAngularVelocity(btVector3(0, 0, 0));
  }
  e.rigid->activate(true);
  if (e.inWorld) dynamics_->RefreshAabb(*e.rigid);
  // Marks this transform state as handled; without it each sync would place the body again.
  e.stamp = t->ChangeStamp();
}

// The order matters: query shapes are refreshed first, affected bodies leave the world, collider
// shapes are replaced, and finally bodies are rebuilt from the new shapes. With `stepping` false,
// the step's forces and moves are left pending.
void PhysicsWorld::SyncSimulation(float dt, bool stepping) {
  // Trigger pairs are sought by the layers the tree holds.
  if (layerChangeCount_ != GameObject::LayerChangeCount()) RefreshLayers();
  SyncQueries();
  // The colliders' side only after a change that needs it: a new shape, a fixed collider to place,
  // other layers or other collision settings. Otherwise a pass over them would change nothing.
  const bool layersChanged =
      simLayerChanges_ != GameObject::LayerChangeCount() || simMatrixChanges_ != Layers::CollisionSettingsChangeCount();
  simLayerChanges_ = GameObject::LayerChangeCount();
  simMatrixChanges_ = Layers::CollisionSettingsChangeCount();
  const bool colliders = simulationDirty_ || layersChanged;
  // Bodies whose compounds will change leave the world before any shape they hold is replaced.
  if (colliders)
    for (auto& c : colliders_)
      if (c.live && c.bulletShapeDirty && c.body >= 0) bodies_[size_t(c.body)].compoundDirty = true;
  for (auto& b : bodies_)
    if (b.live && b.compoundDirty && b.inWorld) {
      dynamics_->removeRigidBody(b.rigid.get());
      b.inWorld = false;
    }
  if (colliders) SyncColliderObjects();
  simulationDirty_ = false;
  SyncSimulationBodies(dt, stepping, layersChanged);
}

void PhysicsWorld::SyncColliderObjects() {
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderEntry& c = colliders_[i];
    if (!c.live) continue;
    if (c.bulletShapeDirty) {
      // The static object points to the shape that the next line replaces, so it has to go first.
      RemoveStaticObject(int(i));
      c.shape = MakeBulletShape(shapes_[i]);
      c.bulletShapeDirty = false;
      c.placeStatic = true;
    }
    if (c.body < 0 && !c.trigger) {
      const int layer = c.collider ? c.collider->gameObject()->layer() : c.layer;
      // Catches a layer or matrix change, which leaves the shape itself clean and would otherwise
      // go unnoticed here.
      if (!c.object || layer != c.layer || Layers::CollisionMask(layer) != c.collisionMask) c.placeStatic = true;
    }
    if (c.placeStatic) PlaceStaticObject(int(i));
  }
}

void PhysicsWorld::SyncSimulationBodies(float dt, bool stepping, bool layersChanged) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& b = bodies_[i];
    if (!b.live) continue;
    Rigidbody* rb = b.body.Get();
    if (!rb) continue;
    if (layersChanged) {
      const int layer = rb->gameObject()->layer();
      if (layer != b.layer || Layers::CollisionMask(layer) != b.collisionMask) b.settingsDirty = true;
    }
    // A rebuild applies the settings too, so the second branch is for bodies whose shape is still
    // good.
    if (b.compoundDirty) RebuildBody(int(i));
    else if (b.settingsDirty) ApplyBodySettings(int(i));
    btRigidBody& r = *b.rigid;
    // A different stamp means something other than WriteBack moved the object. The body follows
    // and keeps its velocity. A body just rebuilt already has the current stamp.
    if (rb->transform()->ChangeStamp() != b.stamp) TeleportBody(int(i), true);
    b.movedThisStep = false;
    if (!stepping) continue;
    // MovePosition / MoveRotation: kinematic bodies get there by velocity, dynamic ones are placed.
    if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
      const btTransform now = r.getWorldTransform();
      // Whichever half was not requested is taken from the body's present pose. Since Bullet
      // stores the centre of mass, the rotated offset is subtracted to get back to the object's
      // origin.
      const Quaternion q = rb->hasMoveRotation_ ? rb->moveRotation_ : FromBullet(now.getRotation());
      const Vector3 origin = rb->hasMovePosition_
                                 ? rb->movePosition_
                                 : FromBullet(now.getOrigin()) - FromBullet(now.getRotation()) * b.centerOfMass;
      const btTransform target = ToBullet(q, origin + q * b.centerOfMass);
      r.setWorldTransform(target);
      // A kinematic body keeps its old interpolation pose, and Bullet derives the velocity from
      // the difference, so it can push what it meets. A dynamic body gets both poses and so simply
      // appears at the target.
      if (!rb->isKinematic_) r.setInterpolationWorldTransform(target);
      r.activate(true);
      rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
      b.movedThisStep = true;
    }
    if (!rb->isKinematic_) {
      const Vector3 lf = LinearFactors(rb->constraints_), af = AngularFactors(rb->constraints_);
      const bool pushed = rb->pendingForce_ != Vec3::zero || rb->pendingAcceleration_ != Vec3::zero ||
                          rb->pendingTorque_ != Vec3::zero || rb->pendingAngularAcceleration_ != Vec3::zero;
      if (pushed) {
        // Bullet divides forces by the mass and applies the axis factors itself. Accelerations
        // bypass the mass and are added as velocity: 10 over a step of 0.02 adds 0.2, with frozen
        // axes masked by hand.
        r.applyCentralForce(ToBullet(rb->pendingForce_));
        r.applyTorque(ToBullet(rb->pendingTorque_));
        r.setLinearVelocity(r.getLinearVelocity() + ToBullet(rb->pendingAcceleration_ * dt * lf));
        r.setAngularVelocity(r.getAngularVelocity() + ToBullet(rb->pendingAngularAcceleration_ * dt * af));
        r.activate(true);
      }
    }
    // Requests last for one step. On a kinematic body they are dropped without effect.
    rb->pendingForce_ = rb->pendingAcceleration_ = rb->pendingTorque_ = rb->pendingAngularAcceleration_ = Vec3::zero;
    b.stepStartPosition = rb->transform()->position();
    b.stepStartRotation = rb->transform()->rotation();
    // After a requested move the target becomes the reference pose; otherwise WriteBack would pull
    // a frozen axis back to where it was before the move.
    if (b.movedThisStep) {
      const btTransform& now = r.getWorldTransform();
      b.stepStartRotation = FromBullet(now.getRotation());
      b.stepStartPosition = FromBullet(now.getOrigin()) - b.stepStartRotation * b.centerOfMass;
    }
  }
}

// ---- the step ----

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
  if (fixedDeltaTime <= 0) return;
  SyncSimulation(fixedDeltaTime, true);
  // With zero substeps Bullet advances once by exactly the time given, without splitting or
  // interpolating it.
  dynamics_->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].live) WriteBack(int(i));
  tree_.Optimize();
  // The poses written back have already refreshed their colliders' query shapes, so queries after
  // the step start from a synced state.
  syncedTransformStamp_ = GlobalTransformStamp();
  queriesDirty_ = false;
  // Runs after the write-back, so triggers are judged by where the bodies ended up in this step.
  FindTriggerPairs();
  triggers_.Dispatch([this](const Collider& c, uint64_t registration) { return IsLive(c, registration); });
}

void PhysicsWorld::WriteBack(int bodyIndex) {
  BodyEntry& b = bodies_[size_t(bodyIndex)];
  Rigidbody* rb = b.body.Get();
  if (!rb || !b.rigid) return;
  btRigidBody& r = *b.rigid;
  // A kinematic body has a new pose only after a requested move, and a sleeping dynamic body has
  // not moved; skipping both leaves their transforms and stamps untouched.
  if (rb->isKinematic_ ? !b.movedThisStep : !r.isActive()) return;
  const btTransform& pose = r.getWorldTransform();
  Quaternion q = FromBullet(pose.getRotation());
  Vector3 p = FromBullet(pose.getOrigin()) - q * b.centerOfMass;
  if (!rb->isKinematic_) {
    // Frozen axes go back exactly to where the step started.
    const RigidbodyConstraints c = rb->constraints_;
    const Vector3 lf = LinearFactors(c);
    bool corrected = false;
    for (int axis = 0; axis < 3; ++axis)
      if (lf[axis] == 0 && p[axis] != b.stepStartPosition[axis]) {
        p[axis] = b.stepStartPosition[axis];
        corrected = true;
      }
    // Rotation is restored only when all three axes are frozen. With one or two frozen, the result
    // of the solver is kept.
    if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation && q != b.stepStartRotation) {
      q = b.stepStartRotation;
      corrected = true;
    }
    if (corrected) {
      // Bullet gets the corrected pose as well, or its copy would keep the drift and differ from
      // the transform.
      const btTransform fixed = ToBullet(q, p + q * b.centerOfMass);
      r.setWorldTransform(fixed);
      r.setInterpolationWorldTransform(fixed);
    }
    const btVector3 w = r.getAngularVelocity();
    if (w.length2() > rb->maxAngularVelocity_ * rb->maxAngularVelocity_)
      r.setAngularVelocity(w * (rb->maxAngularVelocity_ / w.length()));
    dynamics_->RefreshAabb(r);
  }
  Transform* t = rb->transform();
  // A fully frozen rotation is not written at all: writing renormalises it by a rounding step.
  const bool rotationHeld = !rb->isKinematic_ && (rb->constraints_ & RigidbodyConstraints::FreezeRotation) ==
                                                     RigidbodyConstraints::FreezeRotation;
  if (rotationHeld) t->SetPosition(p);
  else t->SetPositionAndRotation(p, q);
  // Remembering our own write keeps the next sync from taking it for an outside move and
  // teleporting the body.
  b.stamp = t->ChangeStamp();
  // The body's colliders moved with it: their query shapes follow now, and their stamps are ours.
  for (int ci : b.colliders) {
    ColliderEntry& ce = colliders_[size_t(ci)];
    if (Collider* c = ce.collider.Get()) {
      ce.stamp = c->transform()->ChangeStamp();
      RefreshShape(ci);
    }
  }
}

// ---- triggers ----

void PhysicsWorld::FindTriggerPairs() {
  // A static trigger can only meet moving colliders, and the moving ones are few: those pairs are
  // found from the moving side. Moving triggers look for everything else around them. Each pair is
  // taken once, oriented as a walk from every trigger would take it (the trigger first; of two
  // triggers, the one registered at the lower index), so the overlap test sees the same order.
  triggers_.BeginStep();
  // The last step's answers become the look-up table for this one, and the older buffer is reused
  // for the new answers.
  previousPairTests_.swap(pairTests_);
  pairTests_.clear();
  // The list of moving colliders is rebuilt only when a collider was registered, removed or
  // attached elsewhere since it was made.
  if (movingCollidersAt_ != attachments_) {
    movingCollidersAt_ = attachments_;
    movingColliders_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i)
      if (colliders_[i].live && colliders_[i].body >= 0) movingColliders_.push_back(int(i));
  }
  // Final check for a candidate pair: both colliders still exist, their layers may meet, and the
  // shapes really overlap, not just their boxes.
  auto consider = [this](size_t i, size_t j) {
    const ColliderEntry& a = colliders_[i];
    const ColliderEntry& b = colliders_[j];
    Collider* ca = a.collider.Get();
    Collider* cb = b.collider.Get();
    if (!ca || !cb || !Layers::GetCollision(ca->gameObject()->layer(), cb->gameObject()->layer())) return;
    if (ShapesOverlapCached(int(i), int(j))) triggers_.Add(*ca, a.order, *cb, b.order);
  };
  for (int moving : movingColliders_) {
    const size_t i = size_t(moving);
    const ColliderEntry& a = colliders_[i];
    if (!a.live || a.body < 0 || !a.collider.Get()) continue;
    Vector3 min, max;
    shapes_[i].Bounds(min, max);
    // Only layers this one meets can pair with it, and a collider that is no trigger pairs with
    // triggers only. The pairs are sorted before they are used, so the walk's order does not matter.
    const uint32_t meets = Layers::CollisionMask(a.collider->gameObject()->layer());
    tree_.QueryBox(min, max, meets, !a.trigger, [&](int found) {
      const size_t j = size_t(found);
      if (j == i) return;
      const ColliderEntry& b = colliders_[j];
      if (!b.live) return;
      if (b.body < 0 && b.trigger) {  // a static trigger: this moving collider is its partner
        // With two triggers the lower index goes first. A moving trigger at 3 and a static one at
        // 7 give (3, 7), and with the roles swapped the result is still (3, 7).
        if (a.trigger && i < j) consider(i, j);
        else consider(j, i);
        return;
      }
      if (!a.trigger) return;              // moving non-triggers only partner static triggers
      if (b.trigger && j < i) return;      // two moving triggers: the pair is taken from the first
      if (a.body == b.body) return;        // parts of one body
      consider(i, j);
    });
  }
  std::sort(pairTests_.begin(), pairTests_.end());  // a handful: for the next step's look-ups
}

// ShapesOverlap depends on the two shapes only: a pair whose shapes were not refreshed since the
// last step's test gets that test's answer.
bool PhysicsWorld::ShapesOverlapCached(int a, int b) {
  const uint64_t va = colliders_[size_t(a)].shapeVersion, vb = colliders_[size_t(b)].shapeVersion;
  PairTest test{a, b, va, vb, false};
  // Versions come from one counter shared by all shapes, so a reused slot or a refreshed shape
  // cannot match an old answer.
  const auto last = std::lower_bound(previousPairTests_.begin(), previousPairTests_.end(), test);
  if (last != previousPairTests_.end() && last->a == a && last->b == b && last->versionA == va && last->versionB == vb)
    test.overlap = last->overlap;
  else
    test.overlap = ShapesOverlap(shapes_[size_t(a)], shapes_[size_t(b)]);
  pairTests_.push_back(test);
  return test.overlap;
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, RaycastHit* hit) {
  const float length = std::sqrt(glm::dot(direction, direction));
  // Written as negated comparisons so that NaN is rejected too. An infinite maxDistance passes.
  if (!(length > 1e-12f) || !(maxDistance >= 0)) return false;
  // Unit length makes the distances found below true world distances: direction (0, 0, 2) with a
  // surface 3 units away reports 3.
  const Vector3 dir = direction / length;
  SyncQueriesIfNeeded();
  int bestIndex = -1;
  float bestDistance = maxDistance;
  Vector3 bestNormal(0);
  const RayFilter* filters = rayFilters_.data();
  auto accept = [&](int id) {
    const RayFilter f = filters[id];
    return (f.layerBit & layerMask) && !(f.trigger && !hitTriggers);
  };
  tree_.QueryRay(origin, dir, maxDistance, accept, [&](int id, float& limit) {
    // Layer and trigger first: most leaves a cone's ray meets are not on its mask.
    if (!accept(id)) return;
    float t;
    Vector3 n;
    if (!RayHitsShape(shapes_[size_t(id)], origin, dir, limit, t, n)) return;
    if (!colliders_[size_t(id)].collider.Get()) return;
    bestIndex = id;
    // Lowering the limit narrows the rest of the search to shapes nearer than this hit, which
    // leaves the closest one at the end.
    bestDistance = limit = t;
    bestNormal = n;
  });
  if (bestIndex < 0) return false;
  if (hit) {
    hit->distance = bestDistance;
    hit->point = origin + dir * bestDistance;
    hit->normal = bestNormal;
    hit->collider = colliders_[size_t(bestIndex)].collider;
  }
  return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  // A negative or NaN radius finds nothing; `out` has already been cleared by then. Zero is
  // allowed and tests a point.
  if (!(radius >= 0)) return;
  SyncQueriesIfNeeded();
  candidates_.clear();
  // Layer and trigger first, from the compact filters: most boxes in reach are walls of other layers.
  tree_.QueryBox(centre - Vector3(radius), centre + Vector3(radius), layerMask, false, [&](int id) {
    const RayFilter filter = rayFilters_[size_t(id)];
    if ((filter.layerBit & layerMask) && (hitTriggers || !filter.trigger)) candidates_.push_back(id);
  });
  // The tree returns slots in no useful order, and slots are reused, so the registration number
  // decides.
  std::sort(candidates_.begin(), candidates_.end(), [this](int a, int b) {
    return colliders_[size_t(a)].order < colliders_[size_t(b)].order;
  });
  for (int id : candidates_) {
    Collider* c = colliders_[size_t(id)].collider.Get();
    // The tree search used the box around the sphere, whose corners reach further than the radius;
    // this exact test drops colliders that lie only there.
    if (c && SphereOverlapsShape(shapes_[size_t(id)], centre, radius)) out.push_back(c);
  }
}

}  // namespace engine
