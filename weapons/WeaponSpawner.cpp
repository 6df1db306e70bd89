/*
 * Draws one weapon entry at random when the component starts, creates its prefab as a child and
 * keeps the weapon component for others to call.
 */
#include "weapons/WeaponSpawner.h"

#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/GameCalibration.h"
#include "game/GameManager.h"
#include "weapons/DestroyerPlayer.h"

TIPTOE_COMPONENT(WeaponSpawner, engine::Behaviour) { type.Field("m_IsDynamicWeapon", &WeaponSpawner::m_IsDynamicWeapon); }

void WeaponSpawner::Start() {
  GameManager* gameManager = GameManager::Instance();
  if (!gameManager) return;
  m_GameCalibration = &gameManager->GameCalibration();
  const auto& list = m_IsDynamicWeapon ? m_GameCalibration->DynamicWeapons : m_GameCalibration->StaticWeapons;
  if (list.empty()) return;
  m_WeaponData = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (!m_WeaponData.Prefab) return;
  m_Weapon = engine::Instantiate(m_WeaponData.Prefab, transform());
  // The leading :: is needed because the member has the same name as the class. The reference
  // stays empty if creation fails.
  if (m_Weapon) DestroyerPlayer = m_Weapon->GetComponentInChildren<::DestroyerPlayer>(true);
}
