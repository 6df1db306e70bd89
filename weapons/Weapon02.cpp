/*
 * PrePlayDestroyer mounts the shot and raises the body; PlayDestroyer fixes the outcome, turns the
 * pointer, then hands over to explode or stop. Both fly the mounted shot, m_Laser, and act on its
 * arrival: explode starts the guard's death, whose callback actionEffect throws the body and
 * reports the kill, while stop reports the miss. The trigger callbacks keep m_HitMobs current
 * until firing. From firing to arrival takes 0.15 s of aiming plus 0.5 s of flight, 0.65 s in all.
 */
#include "weapons/Weapon02.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/GameCalibration.h"
#include "player/Guard.h"
#include "weapons/WeaponSound.h"

TIPTOE_COMPONENT(Weapon02, DestroyerPlayer) {
  type.Field("m_LaserRay", &Weapon02::m_LaserRay);
  type.Field("m_BodyTurret", &Weapon02::m_BodyTurret);
  type.Field("m_PointerTurret", &Weapon02::m_PointerTurret);
  type.Field("m_ExplosionEffect", &Weapon02::m_ExplosionEffect);
  type.Field("m_Collider", &Weapon02::m_Collider);
  type.Field("m_AOE", &Weapon02::m_AOE);
}

namespace {
constexpr float kRaiseHeight = 2.88f;
constexpr float kRaiseSeconds = 0.5f;
constexpr float kAimSeconds = 0.15f;
constexpr float kFlightSeconds = 0.5f;
constexpr float kShotLifeAfterArrival = 2.0f;
constexpr float kMarkerSpeed = 20.0f;
constexpr float kMarkerShrink = 1.3f;  // the marker's ring is drawn a little wider than its scale
const engine::Vector3 kShotMount(0, 1.67f, 2);
const engine::Vector3 kPastTheGuard(0, 0, 1);
const engine::Vector3 kTumble(15, 0, 0);
constexpr float kBlastForce = 12.0f;
constexpr float kBlastRadius = 100.0f;
constexpr float kBlastUpwards = 2.0f;

void PlayShot(engine::GameObject* shot) {
  if (!shot) return;
  if (auto* effect = shot->GetComponentInChildren<engine::ParticleSystem>(true)) effect->Play();
}
}  // namespace

// Has to run before PrePlayDestroyer, which copies m_Radius into the collider; otherwise a large
// level would get the default 6.5 instead of 8.5.
void Weapon02::Start() { m_Radius = RadiusForLevel(); }

void Weapon02::OnTriggerStay(engine::Collider& other) {
  if (IsTarget(other.gameObject())) m_HitMobs = true;
}

// Leaving clears the flag, so an earlier visit to the volume does not count as a hit.
void Weapon02::OnTriggerExit(engine::Collider& other) {
  if (IsTarget(other.gameObject())) m_HitMobs = false;
}

void Weapon02::LateUpdate() {
  engine::GameObject* marker = m_AOE.Get();
  if (!marker || !marker->activeInHierarchy()) return;
  const float t = std::min(1.0f, kMarkerSpeed * engine::Time::DeltaTime());
  // A reach of 6.5 gives a marker scale of 5, and 8.5 gives about 6.54.
  const engine::Vector3 rest(m_Radius / kMarkerShrink, 1, m_Radius / kMarkerShrink);
  engine::Transform* tr = marker->transform();
  tr->SetLocalScale(glm::mix(tr->localScale(), rest, t));
}

void Weapon02::PrePlayDestroyer(Guard* i_Patroler) {
  DestroyerPlayer::PrePlayDestroyer(i_Patroler);
  const GameCalibration* calibration = Calibration();
  if (calibration && calibration->IsIndicatorEnabled && m_AOE) m_AOE->SetActive(true);
  if (m_Collider) m_Collider->SetRadius(m_Radius);
  if (m_LaserRay && m_PointerTurret)
    if (engine::GameObject* shot = engine::Instantiate(m_LaserRay, m_PointerTurret.Get())) {
      // The offset is local to the pointer, so the mounted shot turns with it while aiming.
      shot->transform()->SetLocalPosition(kShotMount);
      m_Laser = shot;
    }
  if (m_BodyTurret)
    engine::Sequence::Create().Append(engine::Tween::LocalMoveY(m_BodyTurret.Get(), kRaiseHeight, kRaiseSeconds)).SetId(this);
}

void Weapon02::PlayDestroyer(Guard* i_Patroler) {
  AttackGuard();
  if (m_Collider) m_Collider->SetEnabled(false);
  if (m_AOE) m_AOE->SetActive(false);
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  // The outcome is settled once, before aiming, and carried by value into the continuation; a
  // guard moving later cannot change it.
  const bool hit = IsHit();
  if (hit)
    if (auto body = guard->Rigidbody()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  auto next = [this, hit] { hit ? explode() : stop(); };
  // With no pointer to turn, the shot leaves at once.
  if (!m_PointerTurret) {
    next();
    return;
  }
  engine::Tween::LookAt(m_PointerTurret.Get(), guard->transform()->position(), kAimSeconds).SetId(this).OnComplete(next);
}

void Weapon02::explode() {
  Guard* guard = m_PatrolTarget.Get();
  engine::GameObject* shot = m_Laser.Get();
  PlayShot(shot);
  PlayWeaponSoundWithPitchRange("ShootLaser");
  // Shared by both ways of waiting below. The guard is looked up again on arrival because it may
  // have gone during the flight.
  auto arrive = [this] {
    Guard* target = m_PatrolTarget.Get();
    if (!target) return;
    PlaySound("ExplosionLaser");
    if (m_ExplosionEffect)
      if (engine::GameObject* effect = engine::Instantiate(m_ExplosionEffect, transform()))
        effect->transform()->SetPosition(target->transform()->position());
    target->DestroyGuard([this] { actionEffect(); });
    // The shot outlives its arrival by 2 seconds rather than vanishing on impact.
    if (engine::GameObject* laser = m_Laser.Get()) engine::Destroy(laser, kShotLifeAfterArrival);
  };
  if (!guard) return;
  // With no shot to fly, a plain delay of the same 0.5 s keeps the kill on schedule.
  if (!shot) {
    engine::Tween::DelayedCall(kFlightSeconds, arrive).SetId(this).SetLink(this);
    return;
  }
  engine::Tween::Move(shot->transform(), guard->transform()->position(), kFlightSeconds).SetId(this).OnComplete(arrive);
}

void Weapon02::actionEffect() {
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  DestroyOverhead();
  if (auto body = guard->Rigidbody()) {
    // The freeze from PlayDestroyer has to be lifted first, or the push and the spin below would
    // not move the body.
    body->SetConstraints(engine::RigidbodyConstraints::None);
    // The blast is centred on the weapon, so the guard is thrown away from it. VelocityChange
    // makes the push independent of the guard's mass.
    body->AddExplosionForce(kBlastForce, transform()->position(), kBlastRadius, kBlastUpwards, engine::ForceMode::VelocityChange);
    body->AddTorque(kTumble, engine::ForceMode::VelocityChange);
  }
  // Comes after the body is released and pushed, and before the game manager hears of the kill.
  DisableFirstCollider(guard->gameObject());
  ReportGuardDestroyed();
}

void Weapon02::stop() {
  Guard* guard = m_PatrolTarget.Get();
  engine::GameObject* shot = m_Laser.Get();
  PlayShot(shot);
  auto arrive = [this] {
    ReportMissed();
    if (engine::GameObject* laser = m_Laser.Get()) engine::Destroy(laser, kShotLifeAfterArrival);
  };
  // A missing guard or shot still ends in a reported miss, after the usual flight time.
  if (!guard || !shot) {
    engine::Tween::DelayedCall(kFlightSeconds, arrive).SetId(this).SetLink(this);
    return;
  }
  // With the guard at (2, 0, 5) the shot ends at (2, 0, 6). The target is taken at launch and does
  // not follow the guard.
  engine::Tween::Move(shot->transform(), guard->transform()->position() + kPastTheGuard, kFlightSeconds).SetId(this).OnComplete(arrive);
}

void Weapon02::OnDestroy() {
  DestroyerPlayer::OnDestroy();
  // The tween callbacks hold a plain this pointer, so none may run once the weapon is gone.
  if (engine::Tween::IsTweening(this)) engine::Tween::Kill(this);
}
