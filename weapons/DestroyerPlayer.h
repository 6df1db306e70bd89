#pragma once
// Base of the weapons that kill a guard from an attack point. A module readies the weapon of its
// current guard with PrePlayDestroyer and fires it with PlayDestroyer, passing the guard.
//
// This base carries the weapon's data only: readying (the overhead indicator) and firing arrive
// with the weapons themselves, so both calls do nothing yet.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Guard;

class DestroyerPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_SwitchEffect;  // scene data; no operation reads it
  bool m_HitMobs = false;                          // the target guard is inside the weapon's volume
  engine::Ref<engine::GameObject> m_Overhead;      // the indicator above the target guard
  engine::Ref<Guard> m_PatrolTarget;               // the guard this weapon is aimed at

  // Fires the weapon at the guard.
  virtual void PlayDestroyer(Guard* i_Patroler) {}
  // Readies the weapon against the guard.
  virtual void PrePlayDestroyer(Guard* i_Patroler) {}
};
