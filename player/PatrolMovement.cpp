/*
 * Walks a guard back and forth along its waypoints, pausing at both ends. Update waits for a level
 * to load, then either walks or pauses depending on m_BreakTime; LateUpdate checks for arrival
 * after the move, picks the next waypoint and sets the pause. Tweens with the mesh as id carry the
 * bounce and the first turn, while those with this component as id carry later turns, so each
 * group can be stopped alone.
 */
#include "player/PatrolMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/ModuleModifier.h"
#include "player/FieldOfView.h"
#include "player/GameManagerLookup.h"
#include "player/GuardNodes.h"

using namespace engine;

namespace {
constexpr float kTurnSeconds = 0.2f;
constexpr float kPauseAtEndSeconds = 2.0f;
constexpr float kArrivalDistance = 0.1f;
constexpr float kWalkTiltDegrees = -10.0f;
constexpr float kBounceHeight = 0.5f;
constexpr float kBounceSeconds = 0.1f;
}  // namespace

// Infers the direction from the last two waypoints and turns back at the ends. With three
// waypoints, reaching 2 from 1 gives 3 >= 3 and so returns 1; reaching 1 from 2 gives 0; reaching
// 0 from 1 gives -1 and so returns 1. Equal indices return the same index.
int PatrolMovement::NextNodeIndex(int i_Current, int i_Last, int i_Count) {
  if (i_Current < i_Last) return i_Current - 1 < 0 ? i_Last : i_Current - 1;
  if (i_Current > i_Last) return i_Current + 1 >= i_Count ? i_Last : i_Current + 1;
  return i_Last;
}

void PatrolMovement::Awake() {
  GameManager* gameManager = FindGameManager();
  m_GameManager = gameManager;
  if (!gameManager) return;
  gameManager->OnLevelLoaded.Add(this, &PatrolMovement::onLevelLoaded);
  gameManager->OnContinueLevel.Add(this, &PatrolMovement::onLevelLoaded);
  gameManager->OnNextModuleReached.Add(this, &PatrolMovement::onParentModuleReached);
}

void PatrolMovement::Start() {
  if (HasWaypoint(m_NodeIndex))
    Tween::LookAt(transform(), WaypointPosition(m_NodeIndex), kTurnSeconds).SetId(m_Mesh.Get());
}

void PatrolMovement::onLevelLoaded(int i_Level) { m_LevelLoaded = true; }

void PatrolMovement::onParentModuleReached(ModuleModifier* i_ModuleModifier) {
  // The event reports any module, so a guard reacts only when the module is its own parent; the
  // others keep their constraints.
  if (!i_ModuleModifier || GetComponentInParent<ModuleModifier>(true) != i_ModuleModifier) return;
  if (m_RigidBody) m_RigidBody->SetConstraints(RigidbodyConstraints::None);
}

void PatrolMovement::Update() {
  if (!m_LevelLoaded) return;
  if (Time::time() > m_BreakTime) Walk();
  else Pause();
}

void PatrolMovement::Walk() {
  if (HasWaypoint(m_NodeIndex)) {
    // The step is capped at the waypoint, so a long frame cannot overshoot it.
    const Vector3 next = MoveTowards(transform()->position(), WaypointPosition(m_NodeIndex), m_MoveSpeed * Time::DeltaTime());
    if (m_RigidBody) m_RigidBody->SetPosition(next);
    else transform()->SetPosition(next);
  }
  GameObject* mesh = m_Mesh.Get();
  // The bounce loops without end, so it is started only when the mesh has no tween; otherwise
  // every frame would restart it.
  if (!mesh || Tween::IsTweening(mesh)) return;
  Tween::LocalRotate(mesh->transform(), Vector3(kWalkTiltDegrees, 0, 0), 0).SetId(mesh);
  Tween::LocalMoveY(mesh->transform(), kBounceHeight, kBounceSeconds).SetLoops(-1, LoopType::Restart).SetId(mesh);
}

// Repeated every frame of the pause: the body stands level and upright.
void PatrolMovement::Pause() {
  GameObject* mesh = m_Mesh.Get();
  if (!mesh) return;
  // The endless bounce has to be killed here, or it would keep moving the mesh and stop Walk from
  // starting afresh.
  Tween::Kill(mesh);
  Tween::LocalRotate(mesh->transform(), Vec3::zero, 0).SetId(mesh);
  Tween::LocalMoveY(mesh->transform(), 0, 0).SetId(mesh);
}

void PatrolMovement::LateUpdate() {
  if (!HasWaypoint(m_NodeIndex)) return;
  if (glm::distance(transform()->position(), WaypointPosition(m_NodeIndex)) >= kArrivalDistance) return;
  const int reached = m_NodeIndex;
  const int count = int(m_NodesPosition.size());
  m_NodeIndex = NextNodeIndex(reached, m_LastIndex, count);
  // Stored after NextNodeIndex has used the old value, since the pair gives the direction.
  m_LastIndex = reached;
  // Only the first and last waypoints cause a pause; those between are passed without stopping.
  if (reached == 0 || reached == count - 1) m_BreakTime = Time::time() + kPauseAtEndSeconds;
  if (HasWaypoint(m_NodeIndex)) Tween::LookAt(transform(), WaypointPosition(m_NodeIndex), kTurnSeconds).SetId(this);
}

// Stops a turn in progress, so a disabled guard does not go on rotating towards its waypoint.
void PatrolMovement::OnDisable() { Tween::Kill(this); }

void PatrolMovement::OnDestroy() {
  GameManager* gameManager = m_GameManager.Get();
  if (!gameManager) return;
  if (m_Mesh) Tween::Kill(m_Mesh.Get());
  gameManager->OnLevelLoaded.Remove(this, &PatrolMovement::onLevelLoaded);
  gameManager->OnContinueLevel.Remove(this, &PatrolMovement::onLevelLoaded);
  gameManager->OnNextModuleReached.Remove(this, &PatrolMovement::onParentModuleReached);
}

void PatrolMovement::DestroyGuard(std::function<void()> i_Action) { Kill(m_FieldOfView.Get(), i_Action); }

bool PatrolMovement::HasWaypoint(int i_Index) const {
  // Covers an index out of range as well as an empty entry; WaypointPosition tests neither, so
  // call this first.
  return i_Index >= 0 && i_Index < int(m_NodesPosition.size()) && m_NodesPosition[size_t(i_Index)];
}

Vector3 PatrolMovement::WaypointPosition(int i_Index) const {
  return m_NodesPosition[size_t(i_Index)]->transform()->position();
}

TIPTOE_COMPONENT(PatrolMovement, Guard) {
  type.Field("m_NodesPosition", &PatrolMovement::m_NodesPosition);
  type.Field("m_MoveSpeed", &PatrolMovement::m_MoveSpeed);
  type.Field("m_FieldOfView", &PatrolMovement::m_FieldOfView);
  type.Field("m_Mesh", &PatrolMovement::m_Mesh);
}
