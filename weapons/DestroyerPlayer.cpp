/*
 * Supplies the shared steps of a weapon's attack on a guard. PrePlayDestroyer stores the target
 * and hangs an indicator over it, AttackGuard announces the shot, and the report methods pass the
 * outcome to the game manager. The rest are helpers for hit tests, sound, delays and level size.
 * The game manager is fetched anew at each use, and a missing one turns the step into a no-op.
 */
#include "weapons/DestroyerPlayer.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"
#include "player/Guard.h"
#include "weapons/WeaponSound.h"

TIPTOE_COMPONENT(DestroyerPlayer, engine::Behaviour) { type.Field("m_SwitchEffect", &DestroyerPlayer::m_SwitchEffect); }

// Static, so one subscription hears every weapon; the first argument tells which one fired.
engine::Event<DestroyerPlayer*, Guard*> DestroyerPlayer::OnWeaponFired;

namespace {
constexpr float kOverheadHeight = 3.0f;
constexpr float kLargeRadius = 8.5f;
constexpr float kSmallRadius = 6.5f;
}  // namespace

void DestroyerPlayer::Start() {
  if (GameManager* gameManager = GameManager::Instance()) gameManager->OnLevelFailed.Add(this, &DestroyerPlayer::onLevelFailed);
}

void DestroyerPlayer::OnDestroy() {
  if (GameManager* gameManager = GameManager::Instance()) gameManager->OnLevelFailed.Remove(this, &DestroyerPlayer::onLevelFailed);
}

void DestroyerPlayer::PrePlayDestroyer(Guard* i_Patroler) {
  // Stored before the checks, so the target is set even when no indicator can be shown.
  m_PatrolTarget = i_Patroler;
  const GameCalibration* calibration = Calibration();
  if (!i_Patroler || !calibration || !calibration->m_OverHeadIndicator) return;
  // Created as a child of the guard, so it follows the guard's movement from 3 units above its
  // origin.
  if (engine::GameObject* overhead = engine::Instantiate(calibration->m_OverHeadIndicator, i_Patroler->transform())) {
    overhead->transform()->SetLocalPosition(engine::Vector3(0, kOverheadHeight, 0));
    m_Overhead = overhead;
  }
}

// Only hides the indicator; DestroyOverhead removes it.
void DestroyerPlayer::onLevelFailed(int) {
  if (engine::GameObject* overhead = m_Overhead.Get()) overhead->SetActive(false);
}

const GameCalibration* DestroyerPlayer::Calibration() const {
  GameManager* gameManager = GameManager::Instance();
  return gameManager ? &gameManager->GameCalibration() : nullptr;
}

// IsWeaponTrueKill makes every shot count as a hit, whatever m_HitMobs says. Without a
// calibration, m_HitMobs alone decides.
bool DestroyerPlayer::IsHit() const {
  const GameCalibration* calibration = Calibration();
  return m_HitMobs || (calibration && calibration->IsWeaponTrueKill);
}

ModuleModifier* DestroyerPlayer::ParentModule() const { return GetComponentInParent<ModuleModifier>(true); }

void DestroyerPlayer::AttackGuard() {
  // Listeners are told before the game manager handles the attack. The target they receive can be
  // null.
  OnWeaponFired.Raise(this, m_PatrolTarget.Get());
  if (GameManager* gameManager = GameManager::Instance()) gameManager->AttackGuard(ParentModule());
}

void DestroyerPlayer::ReportGuardDestroyed() {
  if (GameManager* gameManager = GameManager::Instance()) gameManager->GuardDestroyed(ParentModule());
}

void DestroyerPlayer::ReportMissed() {
  if (GameManager* gameManager = GameManager::Instance()) gameManager->GameOver(GameOverType::MISSED);
}

void DestroyerPlayer::PlaySound(const char* i_Description) { PlayWeaponSound(i_Description); }

void DestroyerPlayer::DestroyOverhead() {
  if (engine::GameObject* overhead = m_Overhead.Get()) engine::Destroy(overhead);
}

void DestroyerPlayer::After(float i_Seconds, std::function<void()> i_Call) {
  // The link ties the pending call to this component, since i_Call may use it after the delay.
  engine::Tween::DelayedCall(i_Seconds, std::move(i_Call)).SetUpdate(true).SetLink(this);
}

// Any size other than LARGE, and a weapon outside a level, gets the small radius of 6.5.
float DestroyerPlayer::RadiusForLevel() const {
  const LevelModifier* level = GetComponentInParent<LevelModifier>(true);
  return level && level->m_LevelSize == LevelSize::LARGE ? kLargeRadius : kSmallRadius;
}

// Compares the exact object, so a child of the guard is not the target. Without a target the
// answer is false, even for a null object.
bool DestroyerPlayer::IsTarget(const engine::GameObject* i_Object) const {
  const Guard* target = m_PatrolTarget.Get();
  return target && i_Object == target->gameObject();
}

// Switches off one collider only; any others on the object or its children stay enabled.
void DestroyerPlayer::DisableFirstCollider(engine::GameObject* i_Object) {
  if (!i_Object) return;
  if (auto* collider = i_Object->GetComponentInChildren<engine::Collider>(true)) collider->SetEnabled(false);
}
