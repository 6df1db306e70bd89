/*
 * Turns pointer and level events into walking, stopping and the look of the player's character.
 * Handlers subscribed in Awake change shared flags and node references; Update then deals with the
 * finish line and an early release, and LateUpdate picks the walking or standing look from the
 * result. A reached node goes through NodeReachedPrologue and RecordReachedNode, which copies
 * m_LastNodePosition, so SetSwitchPosition has to be called before the node event. Tweens carry
 * one of two ids: the controller for turns, landing and dust, the mesh for the endless bounce.
 */
#include "player/PlayerMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/GameCalibration.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"
#include "game/NodePosition.h"
#include "player/FootPrinter.h"
#include "player/GameManagerLookup.h"
#include "player/Guard.h"
#include "ui/SoundManager.h"

using namespace engine;

namespace {
constexpr float kRunBackSpeedFactor = 4.0f;
constexpr float kTransitionSpeedFactor = 1.5f;
constexpr float kFinishDistance = 2.0f;
constexpr float kTurnSeconds = 0.15f;
constexpr float kBounceHeight = 0.5f;
constexpr float kBounceSeconds = 0.1f;
constexpr float kPitchRisePerSecond = 0.1f;
constexpr float kContinueBehindModule = 12.5f;
constexpr float kSurfaceDelaySeconds = 0.1f;   // real time
constexpr float kAutoToggleSeconds = 0.35f;    // real time
constexpr float kTrailDelayPerCheckPointSize = 0.07f;
constexpr float kDustSeconds = 2.0f;
constexpr float kSettledSpeed = 0.05f;  // units a second below which a braking character stands
const Vector3 kLookBelowCamera(0, -15, 0);
const char* const kHoppingSound = "HoppingSound";

// Compares the modules pointed to. Two empty references count as the same module, so no transition
// is pending right after a level load.
bool SameModule(const Ref<ModuleModifier>& a, const Ref<ModuleModifier>& b) { return a.Get() == b.Get(); }
}  // namespace

// ---- properties and stops ----

NodePosition* PlayerMovement::SwitchPosition() const { return m_LastNodePosition.Get(); }
void PlayerMovement::SetSwitchPosition(NodePosition* i_Node) { m_LastNodePosition = i_Node; }

// Unlike Freeze, leaves m_CheckedPoint alone and also works during a run back, which is how
// OnTriggerStay ends one.
void PlayerMovement::Stay() {
  SetConstraintsFrozen(true);
  if (m_RigidBody) m_RigidBody->SetVelocity(Vec3::zero);
  m_IsMoving = false;
}

void PlayerMovement::Freeze() {
  if (m_IsCanceled) return;
  // Marks the character as standing on a node, so that letting go afterwards does not make
  // turnBack run.
  m_CheckedPoint = true;
  SetConstraintsFrozen(true);
  if (m_RigidBody) m_RigidBody->SetVelocity(Vec3::zero);
  m_IsMoving = false;
}

void PlayerMovement::LevelComplete(const Vector3& i_Destination) {
  m_IsMoving = true;
  SetAgentSpeed(Calibration().MovementSpeed, m_Accelaration);
  SetConstraintsFrozen(false);
  if (m_NavMeshAgent) m_NavMeshAgent->SetDestination(i_Destination);
  // Arms FinishCheck, which ends the walk near this point.
  m_FinishPos = i_Destination;
}

// ---- creation and destruction ----

void PlayerMovement::Awake() {
  Singleton<PlayerMovement>::Awake();
  // An instance that is not the registered one stops here, before subscribing; otherwise two
  // controllers would answer the same events.
  if (!IsRegisteredInstance()) return;
  GameManager* gameManager = FindGameManager();
  m_GameManager = gameManager;
  if (gameManager) {
    Subscribe(*gameManager);
    m_GameCalibration = &gameManager->GameCalibration();
  }
  m_StartPosition = transform()->position();
}

void PlayerMovement::OnDestroy() {
  Singleton<PlayerMovement>::OnDestroy();
  // Drops the tweens and delayed calls filed under this controller. The dust callbacks capture
  // this and use m_DustPool, so they must be gone before the pool is emptied.
  Tween::Kill(this);
  m_DustPool.DestroyAll();
  if (GameManager* gameManager = m_GameManager.Get()) Unsubscribe(*gameManager);
}

// Keep this list and the one in Unsubscribe in step: a handler added here alone would stay
// registered after the controller is destroyed.
void PlayerMovement::Subscribe(GameManager& gm) {
  gm.OnPointerDown.Add(this, &PlayerMovement::onPointerDown);
  gm.OnPointerUp.Add(this, &PlayerMovement::onPointerUp);
  gm.OnLevelLoaded.Add(this, &PlayerMovement::onLevelLoaded);
  gm.OnLevelFailed.Add(this, &PlayerMovement::onLevelFailed);
  gm.OnAttackAreaReached.Add(this, &PlayerMovement::onAttackAreaReached);
  gm.OnHideAreaReached.Add(this, &PlayerMovement::onHideAreaReached);
  gm.OnGuardDestroyed.Add(this, &PlayerMovement::onGuardDestroyed);
  gm.OnDualNodeReached.Add(this, &PlayerMovement::onDualNodeReached);
  gm.OnModuleComplete.Add(this, &PlayerMovement::onModuleComplete);
  gm.OnContinueLevel.Add(this, &PlayerMovement::onLevelContinue);
}

void PlayerMovement::Unsubscribe(GameManager& gm) {
  gm.OnPointerDown.Remove(this, &PlayerMovement::onPointerDown);
  gm.OnPointerUp.Remove(this, &PlayerMovement::onPointerUp);
  gm.OnLevelLoaded.Remove(this, &PlayerMovement::onLevelLoaded);
  gm.OnLevelFailed.Remove(this, &PlayerMovement::onLevelFailed);
  gm.OnAttackAreaReached.Remove(this, &PlayerMovement::onAttackAreaReached);
  gm.OnHideAreaReached.Remove(this, &PlayerMovement::onHideAreaReached);
  gm.OnGuardDestroyed.Remove(this, &PlayerMovement::onGuardDestroyed);
  gm.OnDualNodeReached.Remove(this, &PlayerMovement::onDualNodeReached);
  gm.OnModuleComplete.Remove(this, &PlayerMovement::onModuleComplete);
  gm.OnContinueLevel.Remove(this, &PlayerMovement::onLevelContinue);
}

// ---- level load and continue ----

void PlayerMovement::onLevelLoaded(int i_Level) {
  m_FinishPos = Vec3::zero;
  if (m_Mesh) Tween::Kill(m_Mesh.Get());
  m_IsMoving = false;

  GameManager* gameManager = m_GameManager.Get();
  m_CurrentLevelModifier = gameManager ? gameManager->LevelModifier() : nullptr;
  LevelModifier* level = m_CurrentLevelModifier.Get();
  m_NextNodePosition = level ? level->GetNextNode() : nullptr;
  m_TargetGuards.clear();
  if (level)
    for (Guard* guard : level->GetGuards()) m_TargetGuards.push_back(guard);
  m_CurrentGuard = 0;
  // They belonged to the previous level.
  m_CurrentModule = nullptr;
  // With both modules empty the first press uses the normal speed and starts no module transition.
  m_NextModule = nullptr;

  // The agent is off while the character is put elsewhere; WaitingSequence switches it on again.
  EnableAgent(false);
  transform()->SetPosition(m_StartPosition);
  ResetForPlay();
}

// Resumes in the same level, so unlike onLevelLoaded it keeps the level and both module
// references. Guards are listed anew and their count restarts at 0.
void PlayerMovement::onLevelContinue(int i_Level) {
  if (m_Mesh) Tween::Kill(m_Mesh.Get());
  m_IsMoving = false;

  LevelModifier* level = m_CurrentLevelModifier.Get();
  m_NextNodePosition = level ? level->GetNextNode() : nullptr;
  m_TargetGuards.clear();
  if (level)
    for (Guard* guard : level->GetGuards()) m_TargetGuards.push_back(guard);
  m_CurrentGuard = 0;

  EnableAgent(false);
  // A module at z 40 puts the character at z 27.5, short of its origin. With no current module the
  // character stays where it is.
  if (ModuleModifier* module = level ? level->GetCurrentModule() : nullptr)
    transform()->SetPosition(module->transform()->position() - Vector3(0, 0, kContinueBehindModule));
  ResetForPlay();
}

void PlayerMovement::ResetForPlay() {
  if (m_ShadowAgent) m_ShadowAgent->onLevelLoaded();
  if (m_ShadowAgent02) m_ShadowAgent02->onLevelLoaded();
  if (m_RigidBody) m_RigidBody->SetVelocity(Vec3::zero);
  SetConstraintsFrozen(true);
  if (m_Animator) m_Animator->SetTrigger("Stop");
  StartCoroutine(WaitingSequence());
}

// Readies the agent and the first trail once the game is back in PREGAME. Without a manager
// CurrentGameState already answers PREGAME, so the first wait ends at once. The agent is enabled
// before DrawTrail because that asks it for the path.
Coroutine PlayerMovement::WaitingSequence() {
  co_await WaitUntil([this] { return CurrentGameState() == GameState::PREGAME; });
  co_await WaitForSecondsRealtime(kSurfaceDelaySeconds);
  EnableAgent(true);
  if (GameManager* gameManager = m_GameManager.Get()) gameManager->RefreshSurface();
  if (NodePosition* next = m_NextNodePosition.Get()) DrawTrail(next->transform()->position(), true);
  m_PlayerState = PlayerState::HIDEANDSEEK;
}

// ---- input ----

void PlayerMovement::onPointerDown(TapCode i_TapCode) {
  if (CurrentGameState() == GameState::GAMEOVER) return;
  const float speed = Calibration().MovementSpeed;
  if (ModuleTransitionPending()) {
    if (GameManager* gameManager = m_GameManager.Get()) gameManager->ModuleTransition(m_NextModule.Get());
    // A movement speed of 4 and an acceleration of 8 become 6 and 12 on the way into the next
    // module.
    SetAgentSpeed(speed * kTransitionSpeedFactor, m_Accelaration * kTransitionSpeedFactor);
  } else {
    SetAgentSpeed(speed, m_Accelaration);
  }
  m_Switch = false;

  if (i_TapCode == TapCode::LEFT || i_TapCode == TapCode::RIGHT) {
    m_PlayerState = PlayerState::HIDEANDSEEK;
    EnableAgent(true);
    SetConstraintsFrozen(false);
    // Off the node again: from here on a release may send the character back.
    m_CheckedPoint = false;
    NodePosition* branch = (i_TapCode == TapCode::RIGHT ? m_NodeRight : m_NodeLeft).Get();
    if (!branch) return;
    m_NextNodePosition = branch;
    // Tells the module which branch was taken before the walk begins.
    if (ModuleModifier* module = m_CurrentModule.Get()) module->CurrentHidepointReached = branch;
    MoveTo(branch);
    return;
  }
  if (m_PlayerState == PlayerState::HIDEANDSEEK) {
    EnableAgent(true);
    SetConstraintsFrozen(false);
    m_CheckedPoint = false;
    if (NodePosition* next = m_NextNodePosition.Get()) MoveTo(next);
    return;
  }
  // At an attack point the press throws the switch, unless ToggleWeaponLater is set to do it after
  // a delay.
  if (!Calibration().AutoToggleWeapon) toggleWeapon();
}

void PlayerMovement::onPointerUp(TapCode i_TapCode) {}

void PlayerMovement::MoveTo(NodePosition* i_Node) {
  if (m_NavMeshAgent && m_NavMeshAgent->SetDestination(i_Node->transform()->position())) {
    m_IsMoving = true;
    // The one place that ends a cancelled walk. Until a press gets here with an accepted
    // destination, NodeReachedPrologue keeps ignoring nodes.
    m_IsCanceled = false;
  } else {
    EnableAgent(false);
  }
}

// The finish check runs in all game states, as the finish walk is not tied to GAMESTARTED. Holding
// and releasing count during play alone.
void PlayerMovement::Update() {
  FinishCheck();
  if (CurrentGameState() == GameState::GAMESTARTED) HoldCheck();
}

void PlayerMovement::FinishCheck() {
  // At 2.0 units away the walk goes on, at 1.9 it ends. Clearing m_FinishPos makes the stop happen
  // once per walk.
  if (m_FinishPos == Vec3::zero || glm::distance(transform()->position(), m_FinishPos) >= kFinishDistance) return;
  m_FinishPos = Vec3::zero;
  EnableAgent(false);
  m_IsMoving = false;
  if (m_Mesh) Tween::Kill(m_Mesh.Get());
  SetConstraintsFrozen(true);
  if (m_Animator) m_Animator->SetTrigger("Stop");
}

void PlayerMovement::HoldCheck() {
  if (Input::PointerHeld()) {
    // Holding counts only when there is a node to walk to. At a fork m_NextNodePosition is empty,
    // so this stays false until a branch is picked.
    m_IsPressing = static_cast<bool>(m_NextNodePosition);
  } else if (Input::PointerReleased()) {
    m_IsPressing = false;
    // On the way into another module a release has no effect. An empty m_NextModule counts as no
    // transition here, though ModuleTransitionPending would report one if a current module is set.
    if (!m_NextModule || SameModule(m_NextModule, m_CurrentModule)) turnBack();
  }
}

void PlayerMovement::turnBack() {
  NodePosition* home = m_NodePosition.Get();
  // No run back from a node already reached, while still pressing, after game over, or before a
  // first node has been recorded as home.
  if (m_CheckedPoint || m_IsPressing || CurrentGameState() == GameState::GAMEOVER || !home) return;
  // Set before the run starts, so that nodes touched on the way back are not taken as reached.
  m_IsCanceled = true;
  SetConstraintsFrozen(false);
  EnableAgent(true);
  if (!m_NavMeshAgent) return;
  // Both factors multiply the agent's present values and so rely on onPointerDown having set the
  // base ones: speed 4 becomes 16, acceleration 8 becomes 128.
  m_NavMeshAgent->SetSpeed(m_NavMeshAgent->speed() * kRunBackSpeedFactor);
  // Reaching k times the speed over the same short way takes k squared the acceleration; without it
  // the agent never gets near its new speed before it brakes at the node.
  m_NavMeshAgent->SetAcceleration(m_NavMeshAgent->acceleration() * kRunBackSpeedFactor * kRunBackSpeedFactor);
  const Vector3 target = home->transform()->position();
  m_NavMeshAgent->SetDestination(target);
  if (m_Mesh) Tween::LookAt(m_Mesh->transform(), target, kTurnSeconds).SetId(this);
  Puff();
}

void PlayerMovement::Puff() {
  // The puff goes back to the pool after two seconds. The call is filed under this controller so
  // that OnDestroy can cancel it.
  if (GameObject* dust = m_DustPool.Take(m_DustPrefab, transform()->position()))
    Tween::DelayedCall(kDustSeconds, [this, puff = Ref<GameObject>(dust)] { m_DustPool.Return(puff.Get()); })  // over by then
        .SetId(this);
}

void PlayerMovement::OnTriggerStay(Collider& other) {
  // Ends a run back on trigger contact. A held finger or a pending module transition keeps the
  // character going, and the other collider is not looked at.
  if (CurrentGameState() == GameState::GAMESTARTED && !m_IsPressing && SameModule(m_NextModule, m_CurrentModule)) Stay();
}

// ---- nodes reached ----

bool PlayerMovement::NodeReachedPrologue(ModuleModifier* i_ModuleModifier) {
  if (m_IsCanceled) return false;
  Freeze();
  if (i_ModuleModifier != m_CurrentModule.Get()) {
    // The module left behind is switched off as soon as a node of the new one is reached. For the
    // first module of a level there is none to switch off.
    if (ModuleModifier* left = m_CurrentModule.Get()) left->gameObject()->SetActive(false);
    m_CurrentModule = i_ModuleModifier;
    if (GameManager* gameManager = m_GameManager.Get()) gameManager->NextModuleReached(i_ModuleModifier);
  }
  return true;
}

// Must follow NodeReachedPrologue, which brings m_CurrentModule up to date. Making m_NextModule
// equal to it ends a module transition, and m_NodePosition becomes the home turnBack runs to.
void PlayerMovement::RecordReachedNode() {
  m_NextModule = m_CurrentModule;
  m_NodePosition = m_LastNodePosition;
  if (ModuleModifier* module = m_CurrentModule.Get()) module->AddNode(m_NodePosition.Get());
}

void PlayerMovement::onHideAreaReached(ModuleModifier* i_ModuleModifier) {
  if (!NodeReachedPrologue(i_ModuleModifier)) return;
  RecordReachedNode();
  ClearTrails();
  StartCoroutine(ContinueSequence());
  GameManager* gameManager = m_GameManager.Get();
  if (gameManager) gameManager->CheckPointReached(i_ModuleModifier);
  LevelModifier* level = m_CurrentLevelModifier.Get();
  // Asked for after this node has been added to its module and reported as a checkpoint. No
  // further node means the level is complete.
  m_NextNodePosition = level ? level->GetNextNode() : nullptr;
  if (!m_NextNodePosition && gameManager) gameManager->LevelComplete();
}

void PlayerMovement::onAttackAreaReached(ModuleModifier* i_ModuleModifier) {
  if (!NodeReachedPrologue(i_ModuleModifier)) return;
  RecordReachedNode();
  ClearTrails();
  // Makes the next plain press reach toggleWeapon instead of starting a walk.
  m_PlayerState = PlayerState::HIDEANDATTACK;
  GameManager* gameManager = m_GameManager.Get();
  if (gameManager) {
    gameManager->CheckPointReached(i_ModuleModifier);
    gameManager->AttackPointReached(i_ModuleModifier);
  }
  LevelModifier* level = m_CurrentLevelModifier.Get();
  m_NextNodePosition = level ? level->GetNextNode() : nullptr;
  if (ModuleModifier* module = m_CurrentModule.Get()) module->PrePlayDestroyer();
  if (!m_NextNodePosition && gameManager) gameManager->ReportLevelComplete();
  if (Calibration().AutoToggleWeapon) StartCoroutine(ToggleWeaponLater());
}

void PlayerMovement::onDualNodeReached(ModuleModifier* i_ModuleModifier, NodePosition* i_Left, NodePosition* i_Right) {
  if (!NodeReachedPrologue(i_ModuleModifier)) return;
  // With no next node, a plain press or a held finger cannot walk on; a LEFT or RIGHT tap fills it
  // from the two branches stored below.
  m_NextNodePosition = nullptr;
  m_NodeLeft = i_Left;
  m_NodeRight = i_Right;
  RecordReachedNode();
  m_PlayerState = PlayerState::HIDEANDCHOOSE;
  StartCoroutine(ForkTrailSequence(i_Left, i_Right));
}

void PlayerMovement::onGuardDestroyed(ModuleModifier* i_ModuleModifier) {
  m_CurrentGuard += 1;
  // With three guards listed, the third event reports the level complete. With an empty list the
  // first one does.
  if (m_CurrentGuard >= int(m_TargetGuards.size()))
    if (GameManager* gameManager = m_GameManager.Get()) gameManager->ReportLevelComplete();
}

// A module other than the current one makes a transition pending until RecordReachedNode evens the
// two out.
void PlayerMovement::onModuleComplete(ModuleModifier* i_ModuleModifier) { m_NextModule = i_ModuleModifier; }

void PlayerMovement::onLevelFailed(int i_Level) {
  m_IsMoving = false;
  EnableAgent(false);
  SetConstraintsFrozen(true);
  if (m_Animator) m_Animator->SetTrigger("Busted");
  GameManager* gameManager = m_GameManager.Get();
  // Faces the guard that caught the player; without one the body keeps its direction.
  if (Guard* spotter = gameManager ? gameManager->GuardSpotter().Get() : nullptr; spotter && m_Mesh)
    Tween::LookAt(m_Mesh->transform(), spotter->transform()->position(), kTurnSeconds).SetId(this);
  // Runs on through game over, because LateUpdate does not call PresentStanding in that state. The
  // next load or continue kills it.
  StartBounce();
}

// ---- the weapon switch ----

void PlayerMovement::toggleWeapon() {
  // Play may have ended while ToggleWeaponLater was waiting.
  if (CurrentGameState() != GameState::GAMESTARTED) return;
  if (m_Animator) m_Animator->SetTrigger("Toggle");
  // Keeps the body turned to the switch position in PresentStanding until the next press clears
  // it.
  m_Switch = true;
  if (ModuleModifier* module = m_CurrentModule.Get()) module->DestroyGuard();
  m_PlayerState = PlayerState::HIDEANDSEEK;
  StartCoroutine(ContinueSequence());
}

Coroutine PlayerMovement::ToggleWeaponLater() {
  co_await WaitForSecondsRealtime(kAutoToggleSeconds);
  toggleWeapon();
}

// ---- timed sequences ----

Coroutine PlayerMovement::ContinueSequence() {
  float extraWait = 0;
  if (ModuleTransitionPending() && m_NextNodePosition) {
    StartCoroutine(TrailSequence(false));
    extraWait = 0.25f;
  } else if (m_NextNodePosition) {
    StartCoroutine(TrailSequence(true));
  }
  co_await WaitForSeconds(0.2f);
  if (NodePosition* reached = m_LastNodePosition.Get()) reached->GetDiamond();
  co_await WaitForSeconds(extraWait + 0.3f);
  // Tested after the waits, so a finger lifted meanwhile leaves the character standing. A pending
  // transition walks on without any finger.
  if ((m_IsPressing || ModuleTransitionPending()) && m_NextNodePosition) onPointerDown(TapCode::DEFAULT);
}

Coroutine PlayerMovement::TrailSequence(bool i_Print) {
  // A checkpoint size of 2 gives a delay of 0.14 s. State and next node are read after it, so the
  // trail leads to the node that is current by then.
  co_await WaitForSeconds(Calibration().CheckPointSize * kTrailDelayPerCheckPointSize);
  if (CurrentGameState() == GameState::GAMEOVER) co_return;
  if (NodePosition* next = m_NextNodePosition.Get()) DrawTrail(next->transform()->position(), i_Print);
}

Coroutine PlayerMovement::ForkTrailSequence(Ref<NodePosition> i_Left, Ref<NodePosition> i_Right) {
  co_await WaitForSeconds(Calibration().CheckPointSize * kTrailDelayPerCheckPointSize);
  if (CurrentGameState() != GameState::GAMESTARTED) co_return;
  if (i_Left && i_Right) DrawForkTrails(i_Left->transform()->position(), i_Right->transform()->position());
}

// ---- trail driving ----

void PlayerMovement::DrawTrail(const Vector3& i_Point, bool i_Print) {
  // A single trail uses the first shadow alone; the second one may still be active from a fork.
  if (m_ShadowAgent02) m_ShadowAgent02->gameObject()->SetActive(false);
  if (!m_NavMeshAgent || !m_ShadowAgent) return;
  NavMeshPath path;
  m_NavMeshAgent->CalculatePath(i_Point, path);
  m_ShadowAgent->SetDestination(transform()->position(), i_Point, &path, i_Print);
}

void PlayerMovement::DrawForkTrails(const Vector3& i_Left, const Vector3& i_Right) {
  // Switched on first, since DrawTrail may have left it inactive.
  if (m_ShadowAgent02) m_ShadowAgent02->gameObject()->SetActive(true);
  if (!m_NavMeshAgent) return;
  if (m_ShadowAgent) {
    NavMeshPath path;
    m_NavMeshAgent->CalculatePath(i_Left, path);
    m_ShadowAgent->SetDestination(transform()->position(), i_Left, &path, true);
  }
  if (m_ShadowAgent02) {
    NavMeshPath path;
    m_NavMeshAgent->CalculatePath(i_Right, path);
    m_ShadowAgent02->SetDestination(transform()->position(), i_Right, &path, true);
  }
}

void PlayerMovement::ClearTrails() {
  if (m_ShadowAgent) m_ShadowAgent->clearFootsteps();
  if (m_ShadowAgent02) m_ShadowAgent02->clearFootsteps();
}

// ---- presentation ----

void PlayerMovement::LateUpdate() {
  // m_IsMoving alone does not mean walking: a body with frozen constraints is shown standing. A
  // character without a rigid body counts as free.
  const bool bodyFree = !m_RigidBody || m_RigidBody->constraints() != RigidbodyConstraints::FreezeAll;
  if (m_IsMoving && bodyFree) PresentWalking();
  else if (CurrentGameState() != GameState::GAMEOVER) PresentStanding();
}

void PlayerMovement::PresentWalking() {
  if (m_Animator) m_Animator->SetTrigger("Move");
  if (CurrentGameState() != GameState::GAMEOVER) {
    if (!Calibration().SoundFX.empty())
      if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlayOneShotCustom(Calibration().GetSoundData(kHoppingSound), m_Pitch);
    // Climbs by 0.1 a second, so 0.3 after three seconds of walking; PresentStanding puts it back
    // to 0.
    m_Pitch += Time::DeltaTime() * kPitchRisePerSecond;
  }
  GameObject* mesh = m_Mesh.Get();
  if (!mesh) return;
  const NodePosition* next = m_NextNodePosition.Get();
  // On the finish walk there is no next node, so the body faces the finish point.
  Tween::LookAt(mesh->transform(), next ? next->transform()->position() : m_FinishPos, kTurnSeconds).SetId(this);
  // Runs each frame, so the test keeps a second endless bounce from being stacked on the first.
  if (!Tween::IsTweening(mesh)) StartBounce();
}

void PlayerMovement::PresentStanding() {
  if (m_Animator) m_Animator->SetTrigger("Stop");
  m_Pitch = 0;
  GameObject* mesh = m_Mesh.Get();
  if (!mesh) return;
  if (m_Switch) {
    if (GameManager* gameManager = m_GameManager.Get())
      Tween::LookAt(mesh->transform(), gameManager->SwitchPos(), kTurnSeconds).SetId(this);
  }
  // A character that has reached its node still brakes onto it: it keeps facing its way and
  // hopping until it stands, and only then turns to the camera and lands.
  if (Settling()) return;
  if (!m_Switch)
    if (Camera* camera = Camera::main())
      Tween::LookAt(mesh->transform(), camera->transform()->position() + kLookBelowCamera, kTurnSeconds)
          .SetDelay(kTurnSeconds)
          .SetId(this);
  // Landing ends the bounce, once the character has stood for a moment.
  Tween::LocalMoveY(mesh->transform(), 0, 0).SetDelay(kTurnSeconds).SetId(this).OnStart([mesh = Ref<GameObject>(mesh)] {
    if (mesh) Tween::Kill(mesh.Get());
  });
}

bool PlayerMovement::Settling() const {
  const NavMeshAgent* agent = m_NavMeshAgent.Get();
  // A speed of 0.04 counts as standing, 0.06 as still braking. A missing or disabled agent counts
  // as standing, so the landing is not held up.
  return agent && agent->isActiveAndEnabled() && glm::length(agent->velocity()) > kSettledSpeed;
}

void PlayerMovement::StartBounce() {
  GameObject* mesh = m_Mesh.Get();
  if (!mesh) return;
  // Repeats without end until something kills the mesh's id; Restart jumps back to the starting
  // height instead of easing down.
  Tween::LocalMoveY(mesh->transform(), kBounceHeight, kBounceSeconds).SetLoops(-1, LoopType::Restart).SetId(mesh);
}

// ---- small helpers ----

const GameCalibration& PlayerMovement::Calibration() const {
  // Lets callers read settings without a null test, even when no manager was found in Awake.
  static const GameCalibration defaults;
  return m_GameCalibration ? *m_GameCalibration : defaults;
}

::GameState PlayerMovement::CurrentGameState() const {
  const GameManager* gameManager = m_GameManager.Get();
  // Without a manager the game never counts as started, so HoldCheck, OnTriggerStay's stop and
  // toggleWeapon stay idle.
  return gameManager ? gameManager->GameState() : GameState::PREGAME;
}

bool PlayerMovement::ModuleTransitionPending() const { return !SameModule(m_NextModule, m_CurrentModule); }

void PlayerMovement::SetConstraintsFrozen(bool i_Frozen) {
  // Unfreezing clears all constraints, including any the body had been given in the scene.
  if (m_RigidBody) m_RigidBody->SetConstraints(i_Frozen ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None);
}

void PlayerMovement::EnableAgent(bool i_Enabled) {
  if (m_NavMeshAgent) m_NavMeshAgent->SetEnabled(i_Enabled);
}

void PlayerMovement::SetAgentSpeed(float i_Speed, float i_Acceleration) {
  if (!m_NavMeshAgent) return;
  m_NavMeshAgent->SetSpeed(i_Speed);
  m_NavMeshAgent->SetAcceleration(i_Acceleration);
}

// Registers the fields the scene fills in. Flags, nodes and modules are left out, as they are set
// during play.
TIPTOE_COMPONENT(PlayerMovement, engine::Behaviour) {
  type.Field("m_NavMeshAgent", &PlayerMovement::m_NavMeshAgent);
  type.Field("m_RigidBody", &PlayerMovement::m_RigidBody);
  type.Field("m_ShadowAgent", &PlayerMovement::m_ShadowAgent);
  type.Field("m_ShadowAgent02", &PlayerMovement::m_ShadowAgent02);
  type.Field("m_Accelaration", &PlayerMovement::m_Accelaration);
  type.Field("m_Mesh", &PlayerMovement::m_Mesh);
  type.Field("m_DustPrefab", &PlayerMovement::m_DustPrefab);
  type.Field("m_Animator", &PlayerMovement::m_Animator);
}
