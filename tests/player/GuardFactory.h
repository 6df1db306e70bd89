/*
 * Assembles guards component by component and hands tests a plain struct of pointers into the
 * result. MakeSweeper and MakeWalker both begin with GuardBody, which creates the object, its
 * physics body and the patrol script, then call AddCone on that object and link the cone to the
 * patrol script. No frame runs in between, so a caller can still change fields before the next
 * one. The pointers own nothing; a test that wants a guard gone destroys its object.
 */
#pragma once
// Guards built in code the way the guard templates build them: a kinematic body on the guard
// layer, a visible body child, and a vision cone drawn by a mesh filter and renderer.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/FieldOfView.h"
#include "player/GuardNodes.h"
#include "player/PatrolMovement.h"
#include "player/PatrolRotation.h"
#include "tests/player/PlayerWorld.h"

namespace testplayer {

struct ConeSettings {
  float radius = 10;
  float angle = 90;
  float resolution = 0.5f;
  int edgeIterations = 4;
  float edgeThreshold = 0.5f;
};

inline FieldOfView* AddCone(engine::GameObject* guard, const ConeSettings& s = {}) {
  auto* cone = guard->AddComponent<FieldOfView>();
  cone->ViewRadius = s.radius;
  cone->ViewAngle = s.angle;
  cone->m_MeshResolution = s.resolution;
  cone->m_EdgeResolveIterations = s.edgeIterations;
  cone->m_EdgeDstThreshold = s.edgeThreshold;
  // A mask holds one bit per layer, so the layer's index is shifted into place; assigning the bare
  // index would select different layers.
  cone->m_TargetMask = 1u << kPlayerLayer;
  cone->m_ObstacleMask = 1u << kObstacleLayer;
  cone->m_ViewMeshFilter = guard->AddComponent<engine::MeshFilter>();
  cone->m_MeshRenderer = guard->AddComponent<engine::MeshRenderer>();
  engine::GameObject* emoji = engine::GameObject::Create("EmojiAngry", guard->transform());
  auto* burst = emoji->AddComponent<engine::ParticleSystem>();
  // Without this the burst would start by itself; it should wait until something plays it.
  burst->playOnAwake = false;
  burst->looping = false;
  burst->duration = 1.0f;
  cone->m_EmojiAngry = burst;
  return cone;
}

// Returns the patrol script and passes the object out through the reference, because the callers
// need both to go on wiring.
template <class GuardKind>
GuardKind* GuardBody(engine::GameObject*& out, const engine::Vector3& position, float yaw = 0) {
  out = engine::GameObject::Create("Guard");
  out->SetLayer(kGuardLayer);
  out->transform()->SetPosition(position);
  out->transform()->SetEulerAngles(engine::Vector3(0, yaw, 0));
  auto* body = out->AddComponent<engine::Rigidbody>();
  // Kinematic, weightless and frozen, the body is not pushed about by physics. The kill test
  // relies on this start, as it checks that the kinematic flag has been cleared.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  out->AddComponent<engine::CapsuleCollider>();
  auto* guard = out->AddComponent<GuardKind>();
  guard->m_RigidBody = body;
  return guard;
}

struct Sweeper {
  engine::GameObject* object = nullptr;
  PatrolRotation* patrol = nullptr;
  FieldOfView* cone = nullptr;
};

// A standing guard; speed bounds 0 and 0 stand still unless the calibration gives a range.
inline Sweeper MakeSweeper(const engine::Vector3& position, float yaw, int minSpeed, int maxSpeed, float rotationUnit,
                           PatrolRotation::Direction direction = PatrolRotation::Direction::TO_RIGHT,
                           const ConeSettings& cone = {}) {
  Sweeper s;
  s.patrol = GuardBody<PatrolRotation>(s.object, position, yaw);
  s.patrol->m_MinSpeed = minSpeed;
  s.patrol->m_MaxSpeed = maxSpeed;
  s.patrol->m_RotationUnit = rotationUnit;
  s.patrol->StartDirection = direction;
  s.cone = AddCone(s.object, cone);
  // The field accepts either kind of guard, so a sweeper goes in here despite the name.
  s.cone->m_PatrolMovement = s.patrol;
  return s;
}

struct Walker {
  engine::GameObject* object = nullptr;
  engine::GameObject* mesh = nullptr;
  PatrolMovement* patrol = nullptr;
  FieldOfView* cone = nullptr;
};

// A walking guard standing on its first waypoint.
inline Walker MakeWalker(const std::vector<engine::Vector3>& waypoints, float speed, const ConeSettings& cone = {}) {
  Walker w;
  // The list must hold at least one point, since front() on an empty vector is undefined.
  w.patrol = GuardBody<PatrolMovement>(w.object, waypoints.front());
  w.mesh = engine::GameObject::Create("Mesh", w.object->transform());
  w.patrol->m_Mesh = w.mesh;
  w.patrol->m_MoveSpeed = speed;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    // Waypoints are created without a parent: as children of the guard they would move along with
    // it. Destroying the guard therefore leaves them in the scene.
    engine::GameObject* node = engine::GameObject::Create("Waypoint" + std::to_string(i));
    node->transform()->SetPosition(waypoints[i]);
    w.patrol->m_NodesPosition.push_back(node->AddComponent<GuardNodes>());
  }
  w.cone = AddCone(w.object, cone);
  w.cone->m_PatrolMovement = w.patrol;
  // A walker also points back at its cone, so this link runs both ways, unlike the sweeper's.
  w.patrol->m_FieldOfView = w.cone;
  return w;
}

}  // namespace testplayer
