#pragma once
// A body moved by the simulation (dynamic) or by its transform (kinematic), carrying the colliders
// of its object and of its children that have no nearer Rigidbody.
//  - Dynamic bodies fall, collide and are pushed; after every fixed step their transforms are
//    written from the simulation. Moving the transform of a dynamic body teleports it (its velocity
//    is kept). Kinematic bodies follow their transforms and push dynamic bodies without being pushed.
//  - Frozen axes (constraints) stay exactly where they were: world position axes and world rotation
//    axes. Freezing an axis also removes the velocity along it.
//  - Forces (ForceMode::Force, Acceleration) act during the next fixed step; impulses and velocity
//    changes change the velocity at once. None of them act on a kinematic body.
//  - The centre of mass is the volume-weighted centre of the solid colliders (the object's origin
//    when there are none). A body with no solid collider still falls, but touches nothing.
//  - Switching the object off (or this component) takes the body out of the world and clears its
//    velocities; switched on again, it starts from its transform at rest.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode {
  Force = 0,           // mass x distance / s², over the next step
  Impulse = 1,         // mass x distance / s, at once
  VelocityChange = 2,  // distance / s, at once, whatever the mass
  Acceleration = 5,    // distance / s², over the next step, whatever the mass
};

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) & int(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) { return (int(set) & int(flags)) != 0; }

class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  // ---- settings ----
  float mass() const { return mass_; }
  void SetMass(float value);  // below 1e-7 is raised to 1e-7
  float drag() const { return drag_; }
  void SetDrag(float value);  // per second; 0 = none
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value);
  float maxAngularVelocity() const { return maxAngularVelocity_; }  // radians per second
  void SetMaxAngularVelocity(float value);

  // ---- state ----
  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  // Radians per second about the world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& value);
  // The body's place is its transform's: position and rotation in the world.
  Vector3 position() const;
  void SetPosition(const Vector3& value);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& value);
  Vector3 worldCenterOfMass() const;

  // Moves the body to `target` during the next fixed step: a kinematic body gets there with the
  // velocity that takes it there (pushing what is in the way); a dynamic body is placed there.
  void MovePosition(const Vector3& target);
  void MoveRotation(const Quaternion& target);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
  // An explosion at `explosionPosition`. The push goes from the explosion, lowered by
  // `upwardsModifier` along Y, towards the centre of mass; its size is explosionForce x
  // (1 - distance / explosionRadius), distance measured from the explosion itself to the centre of
  // mass. Bodies farther than the radius get nothing; a radius of 0 means no fall-off and no limit.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();
  void AddVelocityChange(const Vector3& linear, const Vector3& angular);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 7.0f;

  // Kept while the body is out of the world, and handed to it when it enters.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  // Forces of the next step (world axes): force, acceleration, torque, angular acceleration.
  Vector3 pendingForce_{0, 0, 0};
  Vector3 pendingAcceleration_{0, 0, 0};
  Vector3 pendingTorque_{0, 0, 0};
  Vector3 pendingAngularAcceleration_{0, 0, 0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_{0, 0, 0};
  Quaternion moveRotation_{1, 0, 0, 0};
  int worldEntry_ = -1;  // index in the physics world while registered
};

}  // namespace engine
