/*
 * Start creates the zone effect and the switch and subscribes to the attack event. The trigger
 * callbacks keep m_Touched current, and onAttackGuard reads it to tell whether the attack came
 * from this area. Once WeaponUsed is set nothing here clears it, so later entries and attacks
 * leave the area as it is.
 */
#include "player/AttackArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "weapons/WeaponToggle.h"

TIPTOE_COMPONENT(AttackArea, engine::Behaviour) { type.Field("m_ZoneEffect", &AttackArea::m_ZoneEffect); }

namespace {
const engine::Vector3 kBesideTheNode(1, 0, 0);
}

void AttackArea::Start() {
  GameManager* gameManager = GameManager::Instance();
  const GameCalibration* calibration = gameManager ? &gameManager->GameCalibration() : nullptr;
  if (!m_ZoneEffect && calibration) m_ZoneEffect = calibration->AttackZoneEffectPrefab;
  if (gameManager) gameManager->OnAttackGuard.Add(this, &AttackArea::onAttackGuard);
  engine::GameObject* zone = m_ZoneEffect ? engine::Instantiate(m_ZoneEffect, transform()) : nullptr;
  if (zone) m_ParticleSystem = zone->GetComponent<engine::ParticleSystem>();
  m_ZoneToggle = calibration ? calibration->AttackeZoneTogglePrefab : nullptr;
  if (engine::GameObject* toggle = m_ZoneToggle ? engine::Instantiate(m_ZoneToggle, transform()) : nullptr) {
    m_WeaponToggle = toggle->GetComponent<WeaponToggle>();
    toggle->transform()->SetLocalPosition(kBesideTheNode);
  }
  // The effect keeps its template's own offset and the step is added to it, while the switch is
  // placed outright: an effect at (0, 0.1, 0) ends at (1, 0.1, 0), the switch at (1, 0, 0).
  if (zone) zone->transform()->SetLocalPosition(zone->transform()->localPosition() + kBesideTheNode);
}

void AttackArea::OnDestroy() {
  if (GameManager* gameManager = GameManager::Instance()) gameManager->OnAttackGuard.Remove(this, &AttackArea::onAttackGuard);
}

bool AttackArea::IsPlayer(const engine::Collider& other) {
  return other.gameObject()->layer() == engine::Layers::NameToLayer("Player");
}

void AttackArea::OnTriggerEnter(engine::Collider& other) {
  if (IsPlayer(other) && !WeaponUsed) m_Touched = true;
}

void AttackArea::OnTriggerExit(engine::Collider& other) {
  if (IsPlayer(other)) m_Touched = false;
}

void AttackArea::onAttackGuard(ModuleModifier*) {
  // The event names no area, so an instance the player is not standing in has to ignore it here.
  if (WeaponUsed || !m_Touched) return;
  WeaponUsed = true;
  if (engine::ParticleSystem* effect = m_ParticleSystem.Get()) effect->gameObject()->SetActive(false);
  if (WeaponToggle* toggle = m_WeaponToggle.Get()) toggle->TurnOn();
}
