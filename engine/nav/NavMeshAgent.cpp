/*
 * Walks an object along a planned path on the navigation mesh. Each Tick starts with EnsurePlaced,
 * which compares the stored mesh version and transform stamp with the current ones and finds place
 * and path again when they differ. Tick then picks a speed, advances along the corners, lets the
 * mesh move the agent towards the point reached and writes the transform. position_ is the agent's
 * own place, baseOffset_ below the object. Whenever the agent moves the object itself it must
 * store the new stamp afterwards, or the next check would take that for a move from outside.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

namespace {
constexpr float kReplanDistance = 1.0f;  // an outside move farther than this plans the path anew
// Distance left to the stopping point at which Tick counts the agent as arrived.
constexpr float kArrived = 1e-3f;
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
  // An agent can be destroyed when no Runtime is current, or when the Runtime has no navigation
  // world; there is then nothing to leave.
  if (Runtime::HasCurrent())
    if (auto* world = Runtime::Current().Module<NavigationWorld>()) world->Unregister(*this);
}

void NavMeshAgent::SetSpeed(float value) { speed_ = std::max(value, 0.0f); }
void NavMeshAgent::SetAngularSpeed(float value) { angularSpeed_ = std::max(value, 0.0f); }
void NavMeshAgent::SetAcceleration(float value) { acceleration_ = std::max(value, 0.0f); }
void NavMeshAgent::SetDeceleration(float value) { deceleration_ = std::max(value, 0.0f); }
void NavMeshAgent::SetStoppingDistance(float value) { stoppingDistance_ = std::max(value, 0.0f); }
void NavMeshAgent::SetRadius(float value) { radius_ = std::max(value, 0.0f); }
void NavMeshAgent::SetHeight(float value) { height_ = std::max(value, 0.0f); }

// Half a unit of radius gives 2 units across; the vertical reach is the agent's height but at
// least 2, so small agents still find a mesh a little above or below them.
Vector3 NavMeshAgent::SearchExtents() const {
  const float across = 1.5f + radius_;
  return Vector3(across, std::max(2.0f, height_), across);
}

void NavMeshAgent::OnEnable() {
  NavigationWorld& world = NavigationWorld::Current();
  world.Register(*this);
  meshVersion_ = world.version();
  PlaceAt(transform()->position() - Vector3(0, baseOffset_, 0));
  // Stored after placing, so the first EnsurePlaced does not repeat the search.
  transformStamp_ = transform()->ChangeStamp();
}

void NavMeshAgent::OnDisable() {
  if (Runtime::HasCurrent()) NavigationWorld::Current().Unregister(*this);
  ResetPath();
}

bool NavMeshAgent::PlaceAt(const Vector3& position) {
  NavigationWorld::Location at;
  if (NavigationWorld::Current().FindNearest(position, SearchExtents(), at)) {
    mesh_ = at.mesh;
    polygon_ = at.polygon;
    position_ = at.point;
    return true;
  }
  // A null mesh_ is how the other methods know the agent is off the mesh. The position asked for
  // is kept, so a later mesh change searches again from there.
  mesh_ = nullptr;
  polygon_ = 0;
  position_ = position;
  return false;
}

// Catches up with changes made since the agent last looked: new meshes, or its object moved.
bool NavMeshAgent::EnsurePlaced() {
  NavigationWorld& world = NavigationWorld::Current();
  const uint64_t stamp = transform()->ChangeStamp();
  const bool meshesChanged = meshVersion_ != world.version();
  if (meshesChanged || stamp != transformStamp_) {
    // When only the meshes changed, the agent's own position is used, since with updatePosition_
    // off the object may stand elsewhere.
    const Vector3 now = stamp != transformStamp_ ? transform()->position() - Vector3(0, baseOffset_, 0) : position_;
    // Measured before PlaceAt overwrites position_. A push of 0.4 units keeps the corners, while
    // one of 3 units plans again from the new place.
    const bool farMove = glm::distance(now, position_) > kReplanDistance;
    meshVersion_ = world.version();
    transformStamp_ = stamp;
    // Until this has run after a mesh change, mesh_ may point to a mesh that no longer exists, so
    // callers go through EnsurePlaced before using it.
    PlaceAt(now);
    if (hasPath_ && (meshesChanged || farMove)) {
      const Vector3 target = destination_;
      if (!mesh_ || !Plan(target)) ResetPath();
    }
  }
  return mesh_ != nullptr;
}

bool NavMeshAgent::isOnNavMesh() { return isActiveAndEnabled() && EnsurePlaced(); }

bool NavMeshAgent::Plan(const Vector3& target) {
  NavigationWorld::Location from{mesh_, polygon_, position_};
  if (!NavigationWorld::Current().FindPath(from, target, SearchExtents(), path_)) return false;
  // currentSpeed_ is left alone, so an agent sent to a new target while walking keeps its pace.
  hasPath_ = true;
  nextCorner_ = 1;
  destination_ = target;
  return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled() || !EnsurePlaced()) return false;
  return Plan(target);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) {
  NavigationWorld& world = NavigationWorld::Current();
  if (isActiveAndEnabled() && EnsurePlaced())
    return world.FindPath(NavigationWorld::Location{mesh_, polygon_, position_}, target, SearchExtents(), path);
  // A disabled agent plans from where its object stands.
  NavigationWorld::Location from;
  if (!world.FindNearest(transform()->position() - Vector3(0, baseOffset_, 0), SearchExtents(), from)) {
    path.ClearCorners();
    return false;
  }
  return world.FindPath(from, target, SearchExtents(), path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  // The path must come from the present mesh version, since a rebuilt mesh may no longer match its
  // corners. EnsurePlaced comes last, so a path already refused causes no search.
  if (!isActiveAndEnabled() || path.status() == NavMeshPathStatus::PathInvalid || path.corners().empty() ||
      path.meshVersion_ != NavigationWorld::Current().version() || !EnsurePlaced())
    return false;
  path_ = path;
  hasPath_ = true;
  nextCorner_ = 1;  // corner 0 is where the path starts
  // EnsurePlaced plans towards destination_ after a change, so a path handed in from outside needs
  // one too.
  destination_ = path.corners().back();
  return true;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  path_.ClearCorners();
  nextCorner_ = 1;
  currentSpeed_ = 0;
  velocity_ = Vec3::zero;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!PlaceAt(position)) return false;
  ResetPath();
  meshVersion_ = NavigationWorld::Current().version();
  transform()->SetPosition(position_ + Vector3(0, baseOffset_, 0));
  // Taken after SetPosition, so the agent's own warp is not mistaken for an outside move.
  transformStamp_ = transform()->ChangeStamp();
  return true;
}

// Measures from the agent to the next corner, then from corner to corner. At (1,0,0) with corners
// (0,0,0), (4,0,0), (4,0,3) and nextCorner_ 1 this is 3 + 3 = 6.
float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0;
  const auto& corners = path_.corners();
  float total = 0;
  Vector3 from = position_;
  for (size_t i = nextCorner_; i < corners.size(); ++i) {
    total += glm::distance(from, corners[i]);
    from = corners[i];
  }
  return total;
}

Vector3 NavMeshAgent::steeringTarget() const {
  const auto& corners = path_.corners();
  if (!hasPath_ || corners.empty()) return position_;
  return nextCorner_ < corners.size() ? corners[nextCorner_] : corners.back();
}

void NavMeshAgent::Tick(float deltaTime) {
  if (!EnsurePlaced() || !hasPath_ || deltaTime <= 0) {
    velocity_ = Vec3::zero;
    currentSpeed_ = 0;
    return;
  }
  const float toStop = remainingDistance() - stoppingDistance_;
  // The path is kept on arrival, so hasPath() stays true until ResetPath is called.
  if (toStop <= kArrived) {
    velocity_ = Vec3::zero;
    currentSpeed_ = 0;
    return;
  }
  // The firmer of the two wins, so a deceleration_ of 0 brakes at acceleration_.
  const float braking = std::max(acceleration_, deceleration_);
  float desired = isStopped_ ? 0.0f : speed_;
  // The highest speed that can still brake to zero in the distance left, from v² = 2ad. With
  // braking 8 and 1 unit left it is 4, so a speed of 3.5 is held until about 0.77 units remain. A
  // stopped agent wants 0 and slows down with its path kept.
  if (autoBraking_) desired = std::min(desired, std::sqrt(2 * braking * toStop));
  currentSpeed_ = MoveTowards(currentSpeed_, desired, (currentSpeed_ < desired ? acceleration_ : braking) * deltaTime);
  // Walk the corners, never past the point where it has to stop.
  float budget = std::min(currentSpeed_ * deltaTime, toStop);
  const auto& corners = path_.corners();
  Vector3 target = position_;
  while (budget > 0 && nextCorner_ < corners.size()) {
    const Vector3& corner = corners[nextCorner_];
    const float d = glm::distance(target, corner);
    // Movement left over carries past a corner: with 0.5 to go and a corner 0.2 away, 0.3 is spent
    // on the next stretch. A corner at distance 0 is also taken here, so the division below never
    // sees a zero d.
    if (d <= budget) {
      budget -= d;
      target = corner;
      ++nextCorner_;
    } else {
      target += (corner - target) * (budget / d);
      budget = 0;
    }
  }
  const Vector3 moved = mesh_->MoveAlongSurface(polygon_, position_, target);
  // Uses the point the mesh returned, not the target asked for, so velocity matches the real
  // movement.
  velocity_ = (moved - position_) / deltaTime;
  position_ = moved;
  WriteTransform(true, deltaTime);
}

void NavMeshAgent::WriteTransform(bool turned, float deltaTime) {
  Transform* t = transform();
  // The yaw is read before the move (which changes no rotation): the object's world values are
  // settled then, so the read works nothing out again, and the move and the turn mark the object
  // changed once, not twice.
  const Vector3 heading = steeringTarget() - position_;
  // Below 0.0001 units of horizontal distance the direction means nothing, and the object keeps
  // its rotation.
  const bool turning = updateRotation_ && turned && heading.x * heading.x + heading.z * heading.z > 1e-8f;
  const float yaw = turning ? t->eulerAngles().y : 0.0f;
  if (updatePosition_) t->SetPosition(position_ + Vector3(0, baseOffset_, 0));
  if (turning) {
    // Arguments are x then z, so yaw 0 faces +z and a heading of (1,0,0) gives 90 degrees.
    const float want = glm::degrees(std::atan2(heading.x, heading.z));
    // At yaw 10 with 90 wanted, 120 degrees/s over 0.02 s allows 2.4, giving 12.4. The rotation
    // set below has no pitch or roll, so any tilt on the object is lost.
    const float turn = std::clamp(DeltaAngle(yaw, want), -angularSpeed_ * deltaTime, angularSpeed_ * deltaTime);
    t->SetRotation(EulerToQuaternion(Vector3(0, yaw + turn, 0)));
  }
  transformStamp_ = t->ChangeStamp();
}

// Properties are written through the setters, so values set this way get the same lower limit of 0
// where a setter has one.
TIPTOE_COMPONENT(NavMeshAgent, Behaviour) {
  type.Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed);
  type.Property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::SetAngularSpeed);
  type.Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration);
  type.Property("deceleration", &NavMeshAgent::deceleration, &NavMeshAgent::SetDeceleration);
  type.Property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::SetStoppingDistance);
  type.Property("autoBraking", &NavMeshAgent::autoBraking, &NavMeshAgent::SetAutoBraking);
  type.Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius);
  type.Property("height", &NavMeshAgent::height, &NavMeshAgent::SetHeight);
  type.Property("baseOffset", &NavMeshAgent::baseOffset, &NavMeshAgent::SetBaseOffset);
  type.Property("updatePosition", &NavMeshAgent::updatePosition, &NavMeshAgent::SetUpdatePosition);
  type.Property("updateRotation", &NavMeshAgent::updateRotation, &NavMeshAgent::SetUpdateRotation);
}

}  // namespace engine
