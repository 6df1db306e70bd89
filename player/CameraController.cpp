/*
 * Game events are turned into moves of the camera's z. Loading a level jumps back to the start
 * position and failing one starts a tween at once, while a module transition or a continue only
 * sets m_AdjustCamera and m_Speed. LateUpdate then uses up that request and looks up the current
 * module itself. Tweens carry this component as id, which is how a handler or OnDestroy ends the
 * running one.
 */
#include "player/CameraController.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"
#include "player/GameManagerLookup.h"
#include "player/PlayerMovement.h"

using namespace engine;

namespace {
constexpr float kClosingInSeconds = 0.5f;
constexpr float kBehindPlayer = 12.5f;
constexpr float kBehindModule = 21.0f;
constexpr float kTransitionSeconds = 2.2f;
constexpr float kContinueSeconds = 1.0f;
}  // namespace

void CameraController::Awake() {
  GameManager* gameManager = FindGameManager();
  m_GameManager = gameManager;
  // Taken before the early return and before any tween can run, so it is the scene's own
  // placement.
  m_StartPosition = transform()->position();
  if (!gameManager) return;
  gameManager->OnLevelLoaded.Add(this, &CameraController::onLevelLoaded);
  gameManager->OnLevelFailed.Add(this, &CameraController::onLevelFailed);
  gameManager->OnModuleTransition.Add(this, &CameraController::onModuleTransition);
  gameManager->OnContinueLevel.Add(this, &CameraController::onContinueLevel);
}

void CameraController::OnDestroy() {
  Tween::Kill(this);
  GameManager* gameManager = m_GameManager.Get();
  if (!gameManager) return;
  gameManager->OnLevelLoaded.Remove(this, &CameraController::onLevelLoaded);
  gameManager->OnLevelFailed.Remove(this, &CameraController::onLevelFailed);
  gameManager->OnModuleTransition.Remove(this, &CameraController::onModuleTransition);
  gameManager->OnContinueLevel.Remove(this, &CameraController::onContinueLevel);
}

void CameraController::onLevelLoaded(int i_Level) {
  Tween::Kill(this);
  transform()->SetPosition(m_StartPosition);
}

void CameraController::onLevelFailed(int i_Level) {
  Tween::Kill(this);
  const PlayerMovement* player = PlayerMovement::Instance();
  if (!player) return;
  // The target is absolute: with the player at z 30 the camera stops at 17.5.
  Tween::MoveZ(transform(), player->transform()->position().z - kBehindPlayer, kClosingInSeconds).SetId(this);
}

// The module passed in is not used; LateUpdate asks the level for the current one.
void CameraController::onModuleTransition(ModuleModifier* i_ModuleModifier) {
  Tween::Kill(this);
  m_AdjustCamera = true;
  m_Speed = kTransitionSeconds;
}

void CameraController::onContinueLevel(int i_Level) {
  Tween::Kill(this);
  m_AdjustCamera = true;
  m_Speed = kContinueSeconds;
}

// Runs once per frame however many moves were asked for, towards the module current now.
void CameraController::LateUpdate() {
  if (!m_AdjustCamera) return;
  // Cleared before the lookups, so a request made while there is no current module is dropped, not
  // retried.
  m_AdjustCamera = false;
  const GameManager* gameManager = m_GameManager.Get();
  LevelModifier* level = gameManager ? gameManager->LevelModifier() : nullptr;
  const ModuleModifier* module = level ? level->GetCurrentModule() : nullptr;
  if (!module) return;
  Tween::Kill(this);
  // A module at z 42 puts the camera at z 21, reached in m_Speed seconds.
  Tween::MoveZ(transform(), module->transform()->position().z - kBehindModule, m_Speed).SetId(this);
}

TIPTOE_COMPONENT(CameraController, engine::Behaviour) {}
