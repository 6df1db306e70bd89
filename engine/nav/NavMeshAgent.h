#pragma once
// Moves its object over the navigation mesh towards a destination, in the navigation phase of
// every frame (after Update).
//  - It walks the path's corners, speeding up at `acceleration` (units/s²) to `speed`; with
//    autoBraking it slows down so as to stop `stoppingDistance` short of the end, braking at
//    `deceleration` when that is firmer than `acceleration` (a walker that starts gently can still
//    come to rest in a step or two); it turns its object about Y towards where it goes at
//    `angularSpeed` (degrees/s).
//  - Its position is its object's position minus `baseOffset` along Y, kept on the mesh. Moving the
//    object from outside places the agent there (a move of more than a unit re-plans the path).
//  - When the meshes change (a surface rebuilt), it finds its place again and re-plans to its
//    destination.
//  - A disabled agent does nothing and leaves its object where it is; enabling it takes the
//    object's position as its start. Switching it off drops its path.
#include <cstdint>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshData;

class NavMeshAgent : public Behaviour {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  // ---- settings ----
  float speed() const { return speed_; }
  void SetSpeed(float value);
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float value);
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float value);
  float deceleration() const { return deceleration_; }
  void SetDeceleration(float value);
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float value);
  bool autoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool value) { autoBraking_ = value; }
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  float baseOffset() const { return baseOffset_; }
  void SetBaseOffset(float value) { baseOffset_ = value; }
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool value) { updatePosition_ = value; }
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool value) { updateRotation_ = value; }
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool value) { isStopped_ = value; }

  // ---- paths ----
  // Plans a path to the mesh point nearest `target` and starts walking it. False (and nothing
  // changes) when the agent is disabled or off the mesh, or no path starts: the target is not
  // near any mesh. A target out of reach gives a partial path to the closest reachable point.
  bool SetDestination(const Vector3& target);
  // Plans from the agent's position without walking; true for a complete or partial path.
  bool CalculatePath(const Vector3& target, NavMeshPath& path);
  // Walks a path made before (on the current meshes); false for an invalid or outdated path.
  bool SetPath(const NavMeshPath& path);
  void ResetPath();
  // Puts the agent at the mesh point nearest `position`; false when there is none near.
  bool Warp(const Vector3& position);

  // ---- state ----
  Vector3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }  // paths are planned at once
  NavMeshPathStatus pathStatus() const { return path_.status(); }
  const NavMeshPath& path() const { return path_; }
  // Along the path from the agent to its end; 0 without a path.
  float remainingDistance() const;
  Vector3 velocity() const { return velocity_; }
  Vector3 nextPosition() const { return position_; }
  Vector3 steeringTarget() const;
  bool isOnNavMesh();

  void OnEnable() override;
  void OnDisable() override;

  // Called by the navigation world once per frame.
  void Tick(float deltaTime);

 private:
  bool EnsurePlaced();
  bool PlaceAt(const Vector3& position);
  bool Plan(const Vector3& target);
  void WriteTransform(bool turned, float deltaTime);
  Vector3 SearchExtents() const;

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float deceleration_ = 0.0f;  // 0: brakes at acceleration_
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool isStopped_ = false;

  NavMeshPath path_;
  size_t nextCorner_ = 1;
  bool hasPath_ = false;
  Vector3 destination_{0, 0, 0};
  Vector3 position_{0, 0, 0};
  Vector3 velocity_{0, 0, 0};
  float currentSpeed_ = 0;
  NavMeshData* mesh_ = nullptr;  // owned by a surface; valid while meshVersion_ is current
  dtPolyRef polygon_ = 0;
  uint64_t meshVersion_ = 0;
  uint64_t transformStamp_ = 0;
};

}  // namespace engine
