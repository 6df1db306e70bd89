#pragma once
// Places the weapon that kills one guard of a module; a module pairs its k-th spawner with its
// k-th guard. Before its first frame the spawner draws a weapon template from the configured list
// (DynamicWeapons or StaticWeapons) and creates it as its child. With an empty list there is no
// weapon: `DestroyerPlayer` stays empty and the module skips the calls.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/WeaponData.h"

class DestroyerPlayer;
struct GameCalibration;

class WeaponSpawner : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_Weapon;           // the weapon object created from the drawn template
  WeaponData m_WeaponData;                            // copy of the drawn entry
  const GameCalibration* m_GameCalibration = nullptr;
  bool m_IsDynamicWeapon = false;                     // scene data: draw from DynamicWeapons, else StaticWeapons
  engine::Ref<::DestroyerPlayer> DestroyerPlayer;     // the weapon component of m_Weapon

  void Start() override;
};
