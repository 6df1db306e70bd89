#pragma once
// The player character's controller, and the one place where progress through a level is
// decided. The character stands at a node until the finger goes down, walks the navigation mesh
// to the next node while it is held, and runs back to the node it came from at four times its
// speed when let go early. At a fork it waits for a LEFT or RIGHT choice, at an attack point for
// the weapon switch, and at the last node of a module it walks on into the next module by itself
// at 1.5 times its speed. A trail of marks (two shadows, FootPrinter) previews the way.
//
// Motion within a level:
//   standing (body frozen, m_CheckedPoint) -> walking forward (press) -> node reached -> standing
//   walking forward -> let go -> running back (m_IsCanceled, node events ignored) -> Stay()
//   walking forward into another module: letting go and trigger contacts do not stop it
//   level complete: finish walk until within 2.0 of the finish line
//   caught: agent off, body frozen, bouncing, until a continue or a new level
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/GameEnums.h"
#include "game/Singleton.h"
#include "player/TemplatePool.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class Rigidbody;
struct Template;
}  // namespace engine
class FootPrinter;
class GameManager;
class Guard;
class LevelModifier;
class ModuleModifier;
class NodePosition;
struct GameCalibration;

class PlayerMovement : public Singleton<PlayerMovement> {
 public:
  enum class PlayerState { HIDEANDSEEK = 0, HIDEANDATTACK = 1, HIDEANDCHOOSE = 2 };

  std::vector<engine::Ref<Guard>> m_TargetGuards;
  engine::Ref<engine::NavMeshAgent> m_NavMeshAgent;  // scene data
  engine::Ref<engine::Rigidbody> m_RigidBody;        // scene data
  engine::Ref<FootPrinter> m_ShadowAgent;            // scene data: next node, or the left branch
  engine::Ref<FootPrinter> m_ShadowAgent02;          // scene data: the right branch at a fork
  float m_Accelaration = 8.0f;                       // scene data
  engine::Ref<engine::GameObject> m_Mesh;            // scene data: the visible body
  engine::Template* m_DustPrefab = nullptr;          // scene data
  engine::Ref<engine::Animator> m_Animator;          // scene data
  engine::Vector3 m_FinishPos{0, 0, 0};              // zero: no finish walk
  engine::Vector3 m_StartPosition{0, 0, 0};
  engine::Ref<GameManager> m_GameManager;
  const GameCalibration* m_GameCalibration = nullptr;
  PlayerState m_PlayerState = PlayerState::HIDEANDSEEK;
  int m_CurrentGuard = 0;
  engine::Ref<ModuleModifier> m_CurrentModule;
  engine::Ref<ModuleModifier> m_NextModule;
  bool m_IsMoving = false;
  bool m_IsCanceled = false;
  float m_Pitch = 0;
  engine::Ref<LevelModifier> m_CurrentLevelModifier;
  engine::Ref<NodePosition> m_NodePosition;
  engine::Ref<NodePosition> m_LastNodePosition;
  engine::Ref<NodePosition> m_NextNodePosition;
  engine::Ref<NodePosition> m_NodeLeft;
  engine::Ref<NodePosition> m_NodeRight;
  bool m_IsPressing = false;
  bool m_Switch = false;
  bool m_CheckedPoint = false;

  // ---- properties ----
  NodePosition* SwitchPosition() const;
  void SetSwitchPosition(NodePosition* i_Node);
  bool IsMoving() const { return m_IsMoving; }
  bool Cancelled() const { return m_IsCanceled; }

  // ---- operations ----
  // The level is complete: walk to the finish line.
  void LevelComplete(const engine::Vector3& i_Destination);
  // Stops the character in place; the agent is left as it is.
  void Stay();
  // Stops the character at a node it reached (not while running back).
  void Freeze();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerStay(engine::Collider& other) override;

  // ---- handlers of the game manager's events ----
  void onPointerDown(TapCode i_TapCode);
  void onPointerUp(TapCode i_TapCode);
  void onLevelLoaded(int i_Level);
  void onLevelFailed(int i_Level);
  void onAttackAreaReached(ModuleModifier* i_ModuleModifier);
  void onHideAreaReached(ModuleModifier* i_ModuleModifier);
  void onGuardDestroyed(ModuleModifier* i_ModuleModifier);
  void onDualNodeReached(ModuleModifier* i_ModuleModifier, NodePosition* i_Left, NodePosition* i_Right);
  void onModuleComplete(ModuleModifier* i_ModuleModifier);
  void onLevelContinue(int i_Level);

 private:
  const GameCalibration& Calibration() const;
  ::GameState CurrentGameState() const;
  bool ModuleTransitionPending() const;
  void Subscribe(GameManager& i_GameManager);
  void Unsubscribe(GameManager& i_GameManager);

  // Shared by level load and continue, once the character stands at its place.
  void ResetForPlay();
  void MoveTo(NodePosition* i_Node);
  void SetConstraintsFrozen(bool i_Frozen);
  void EnableAgent(bool i_Enabled);
  void SetAgentSpeed(float i_Speed, float i_Acceleration);
  bool NodeReachedPrologue(ModuleModifier* i_ModuleModifier);
  void RecordReachedNode();
  void turnBack();
  void toggleWeapon();
  void FinishCheck();
  void HoldCheck();
  void PresentWalking();
  void PresentStanding();
  bool Settling() const;
  void Puff();
  void StartBounce();

  // ---- trail driving ----
  void DrawTrail(const engine::Vector3& i_Point, bool i_Print);
  void DrawForkTrails(const engine::Vector3& i_Left, const engine::Vector3& i_Right);
  void ClearTrails();

  // ---- timed sequences ----
  engine::Coroutine WaitingSequence();
  engine::Coroutine ContinueSequence();
  engine::Coroutine TrailSequence(bool i_Print);
  engine::Coroutine ForkTrailSequence(engine::Ref<NodePosition> i_Left, engine::Ref<NodePosition> i_Right);
  engine::Coroutine ToggleWeaponLater();

  TemplatePool m_DustPool;  // turn-back puffs, reused once played out
};
