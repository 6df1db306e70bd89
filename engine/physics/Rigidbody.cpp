/*
 * Keeps a body's settings and routes its motion to one of two places. While worldEntry_ is 0 or
 * more, velocities are read from and written to the Bullet body; otherwise they live in velocity_
 * and angularVelocity_. Changed settings reach PhysicsWorld through SettingsChanged. Continuous
 * forces, and the move targets of a registered body, are only recorded here for the next step,
 * while impulses and velocity changes go through AddVelocityChange at once.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// A null result sends the caller to the stored fields; with a negative entry the world is not even
// looked up.
btRigidBody* BulletOf(const Rigidbody& rb, int entry) {
  return entry >= 0 ? PhysicsWorld::Current().BulletBody(rb) : nullptr;
}
// `v` with the axes frozen in `c` set to 0; firstFlag is FreezePositionX or FreezeRotationX.
Vector3 Masked(Vector3 v, RigidbodyConstraints c, int firstFlag) {
  // With FreezePositionY (4) and firstFlag 2, i = 1 gives 2 << 1 = 4, so only v.y is cleared.
  for (int i = 0; i < 3; ++i)
    if (HasAny(c, RigidbodyConstraints(firstFlag << i))) v[i] = 0;
  return v;
}
}  // namespace

Rigidbody::~Rigidbody() {
  // The body can outlive the runtime or its physics module, so both are checked before
  // unregistering.
  if (worldEntry_ >= 0 && Runtime::HasCurrent())
    if (auto* world = Runtime::Current().Module<PhysicsWorld>()) world->Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Register(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Current().Unregister(*this); }

void Rigidbody::SettingsChanged() {
  if (worldEntry_ >= 0) PhysicsWorld::Current().BodyChanged(*this);
}

void Rigidbody::SetMass(float value) {
  // The floor keeps mass_ above zero, because AddForce and AddTorque divide by it.
  mass_ = std::max(value, 1e-7f);
  SettingsChanged();
}
void Rigidbody::SetDrag(float value) {
  drag_ = std::max(value, 0.0f);
  SettingsChanged();
}
void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = std::max(value, 0.0f);
  SettingsChanged();
}
void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  SettingsChanged();
}
void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  // Drops bits outside the six axis flags, which leaves one of the 64 values that ConstraintNames
  // can name.
  constraints_ = value & RigidbodyConstraints::FreezeAll;
  velocity_ = Masked(velocity_, constraints_, 2);
  angularVelocity_ = Masked(angularVelocity_, constraints_, 16);
  SettingsChanged();
}
// A limit of 0 lets SetAngularVelocity set no spin at all. The current spin is not rescaled here.
void Rigidbody::SetMaxAngularVelocity(float value) { maxAngularVelocity_ = std::max(value, 0.0f); }

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* r = BulletOf(*this, worldEntry_)) return FromBullet(r->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
  if (btRigidBody* r = BulletOf(*this, worldEntry_)) {
    // A registered kinematic body follows its transform, so a velocity given to it is ignored.
    if (isKinematic_) return;
    r->setLinearVelocity(ToBullet(Masked(value, constraints_, 2)));
    // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
    r->activate(true);
    return;
  }
  velocity_ = Masked(value, constraints_, 2);
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* r = BulletOf(*this, worldEntry_)) return FromBullet(r->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  Vector3 w = value;
  // Scales the vector down to the limit and keeps its axis: with a limit of 7, (0, 14, 0) is
  // multiplied by 0.5 and becomes (0, 7, 0). A zero vector never passes the test, so the division
  // by its length cannot be by zero.
  if (glm::dot(w, w) > maxAngularVelocity_ * maxAngularVelocity_) w *= maxAngularVelocity_ / glm::length(w);
  if (btRigidBody* r = BulletOf(*this, worldEntry_)) {
    if (isKinematic_) return;
    r->setAngularVelocity(ToBullet(Masked(w, constraints_, 16)));
    r->activate(true);
    return;
  }
  angularVelocity_ = Masked(w, constraints_, 16);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(const Vector3& value) { transform()->SetPosition(value); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(const Quaternion& value) { transform()->SetRotation(value); }

Vector3 Rigidbody::worldCenterOfMass() const {
  return worldEntry_ >= 0 ? PhysicsWorld::Current().CenterOfMassAt(*this) : transform()->position();
}

void Rigidbody::MovePosition(const Vector3& target) {
  // Outside the world no step would carry out the move, so the transform is set at once. For a
  // registered body a later call before the step replaces the earlier target.
  if (worldEntry_ < 0) {
    SetPosition(target);
    return;
  }
  movePosition_ = target;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& target) {
  if (worldEntry_ < 0) {
    SetRotation(target);
    return;
  }
  moveRotation_ = glm::normalize(target);
  hasMoveRotation_ = true;
}

void Rigidbody::AddVelocityChange(const Vector3& linear, const Vector3& angular) {
  if (isKinematic_) return;
  // A registered body's change is handed to the world; otherwise it adds up in the stored
  // velocities.
  if (BulletOf(*this, worldEntry_)) {
    PhysicsWorld::Current().ApplyVelocityChange(*this, linear, angular);
    return;
  }
  velocity_ += linear;
  angularVelocity_ += angular;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    // Pending forces add up over several calls, whereas an impulse becomes a velocity now: 10 on a
    // mass of 2 adds 5.
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: AddVelocityChange(force / mass_, Vec3::zero); break;
    case ForceMode::VelocityChange: AddVelocityChange(force, Vec3::zero); break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::VelocityChange: AddVelocityChange(Vec3::zero, torque); break;
    case ForceMode::Impulse:
      if (btRigidBody* r = BulletOf(*this, worldEntry_)) {
        // Torque impulse times the inverse world inertia gives the change in spin, so the result
        // depends on the body's present orientation.
        AddVelocityChange(Vec3::zero, FromBullet(r->getInvInertiaTensorWorld() * ToBullet(torque)));
      } else {
        // Not in the world yet: the inertia of a unit sphere of this mass stands in.
        AddVelocityChange(Vec3::zero, torque / (0.1f * mass_));
      }
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  if (isKinematic_) return;
  const bool scaledByMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  // Turns the mass-independent modes into a real force or impulse, so that one cross product gives
  // the matching torque. For VelocityChange, AddForce divides the mass out again: 3 on a mass of 2
  // becomes 6, then 3.
  const Vector3 f = scaledByMass ? force * mass_ : force;
  const Vector3 torque = glm::cross(worldPosition - worldCenterOfMass(), f);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    pendingForce_ += f;
    pendingTorque_ += torque;
  } else {
    AddForce(f, ForceMode::Impulse);
    AddTorque(torque, ForceMode::Impulse);
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (isKinematic_) return;
  const Vector3 centre = worldCenterOfMass();
  const float distance = glm::length(centre - explosionPosition);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // Lowering the origin only tilts the push upwards; the fall-off below still uses the distance to
  // the real explosion. If the lowered origin coincides with the centre of mass there is no
  // direction to normalise, so the push goes straight up.
  Vector3 direction = centre - (explosionPosition - Vector3(0, upwardsModifier, 0));
  const float length = glm::length(direction);
  direction = length > 1e-6f ? direction / length : Vec3::up;
  // Linear fall-off: at distance 4 with radius 10 the factor is 0.6, so a force of 100 pushes with
  // 60. At the radius itself it reaches 0.
  const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
  AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* r = BulletOf(*this, worldEntry_);
  // A body outside the world counts as not sleeping.
  return r && !r->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* r = BulletOf(*this, worldEntry_)) r->activate(true);
}

void Rigidbody::Sleep() {
  if (btRigidBody* r = BulletOf(*this, worldEntry_); r && !isKinematic_) {
    // The velocities are cleared first so that the body does not resume its old motion when it
    // wakes.
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
  }
}

namespace {
// Every combination of the freeze flags has a name, e.g. "FreezePositionY|FreezeRotation".
std::vector<std::pair<std::string, int>> ConstraintNames() {
  std::vector<std::pair<std::string, int>> names = {
      {"None", 0},           {"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8},
      {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64}, {"FreezePosition", 14},
      {"FreezeRotation", 112}, {"FreezeAll", 126}};
  const char* bits[] = {"FreezePositionX", "FreezePositionY", "FreezePositionZ",
                        "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"};
  // Walks the 63 non-zero flag sets, which are even because bit 0 is unused, and skips the nine
  // already listed. The rest are spelled axis by axis: 20 is 4 + 16 and becomes
  // "FreezePositionY|FreezeRotationX".
  for (int value = 2; value <= 126; value += 2) {
    if (std::any_of(names.begin(), names.end(), [&](const auto& n) { return n.second == value; })) continue;
    std::string name;
    for (int b = 0; b < 6; ++b)
      if (value & (2 << b)) name += (name.empty() ? "" : "|") + std::string(bits[b]);
    names.emplace_back(name, value);
  }
  return names;
}
}  // namespace

TIPTOE_ENUM(RigidbodyConstraints, ConstraintNames());
TIPTOE_ENUM(ForceMode, {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});

// Properties are bound to the setters, not the fields, so values written through them get the same
// clamping and masking as calls from code.
TIPTOE_COMPONENT(Rigidbody, Behaviour) {
  type.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
  type.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
  type.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
  type.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
  type.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
  type.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
  type.Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
}

}  // namespace engine
