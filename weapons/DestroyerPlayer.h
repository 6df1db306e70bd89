#pragma once
// Base of the weapons that kill a guard from an attack point. A module readies the weapon of its
// current guard with PrePlayDestroyer and fires it with PlayDestroyer, passing the guard; the
// weapon then plays its own sequence and reports a kill (GuardDestroyed) or a miss
// (GameOver with MISSED) to the game manager.
//
// Timing: a weapon's delayed calls run on real time and end with the weapon; its tweens run on
// game time and carry the weapon's instance id, so a weapon that is destroyed (with its level)
// can kill them and no finishing step outlives it.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Guard;
class ModuleModifier;
struct GameCalibration;

class DestroyerPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_SwitchEffect;  // scene data; no operation reads it
  bool m_HitMobs = false;                          // the target guard is inside the weapon's volume
  engine::Ref<engine::GameObject> m_Overhead;      // the indicator above the target guard
  engine::Ref<Guard> m_PatrolTarget;               // the guard this weapon is aimed at

  // Start-up: follows level failures so that the overhead indicator goes out with them.
  void Start() override;
  // Fires the weapon at the guard.
  virtual void PlayDestroyer(Guard* i_Patroler) {}
  // Readies the weapon against the guard: the indicator three units above it.
  virtual void PrePlayDestroyer(Guard* i_Patroler);

  void OnDestroy() override;

  // Raised as a weapon starts firing, before the game manager hears of the attack, so that
  // tools can record which weapon fired at which guard.
  static engine::Event<DestroyerPlayer*, Guard*> OnWeaponFired;

 protected:
  const GameCalibration* Calibration() const;
  // The shot counts as a hit: the guard is in the volume, or every shot kills.
  bool IsHit() const;
  ModuleModifier* ParentModule() const;
  // The common first step of firing: the game manager's AttackGuard with the parent module.
  void AttackGuard();
  void ReportGuardDestroyed();
  void ReportMissed();
  void PlaySound(const char* i_Description);
  void DestroyOverhead();
  // Calls `i_Call` after `i_Seconds` of real time, unless this weapon is destroyed first.
  void After(float i_Seconds, std::function<void()> i_Call);
  // 8.5 in a large level, 6.5 otherwise: the reach of the volume weapons.
  float RadiusForLevel() const;
  // The collider of `i_Collider`'s object is the target guard's.
  bool IsTarget(const engine::GameObject* i_Object) const;
  static void DisableFirstCollider(engine::GameObject* i_Object);

 private:
  void onLevelFailed(int i_Level);
};
