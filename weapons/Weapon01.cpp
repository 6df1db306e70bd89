/*
 * PlayDestroyer opens a contact window that stop closes after 0.35 s. A contact in that window
 * sets m_HitMobs and queues explode; stop decides the outcome for whatever is still open. A kill
 * then runs from explode through the guard's DestroyGuard callback to actionEffect and, after the
 * charring tween, to finishKill, which reports it. m_Exploded keeps the two routes into explode
 * from starting the kill twice.
 */
#include "weapons/Weapon01.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/GameCalibration.h"
#include "player/Guard.h"
#include "weapons/WeaponSound.h"

TIPTOE_COMPONENT(Weapon01, DestroyerPlayer) {
  type.Field("m_ParticleSystem", &Weapon01::m_ParticleSystem);
  type.Field("m_ExplosionEffect", &Weapon01::m_ExplosionEffect);
  type.Field("m_Collider", &Weapon01::m_Collider);
  type.Field("m_AOE", &Weapon01::m_AOE);
  type.Field("m_Pinlight", &Weapon01::m_Pinlight);
}

namespace {
constexpr float kStopSeconds = 0.35f;
constexpr float kExplodeAfterContact = 0.25f;
constexpr float kCharSeconds = 1.0f;
constexpr float kJetLength = 15.0f;
constexpr float kMarkerSpeed = 20.0f;
const engine::Vector3 kMarkerScale(5, 1, 1);
const engine::Vector4 kCharred(0.12f, 0.09f, 0.09f, 1);
}  // namespace

void Weapon01::PrePlayDestroyer(Guard* i_Patroler) {
  DestroyerPlayer::PrePlayDestroyer(i_Patroler);
  const GameCalibration* calibration = Calibration();
  if (calibration && calibration->IsIndicatorEnabled && m_AOE) m_AOE->SetActive(true);
}

void Weapon01::LateUpdate() {
  engine::GameObject* marker = m_AOE.Get();
  if (!marker || !marker->activeInHierarchy()) return;
  // The share of the remaining distance covered this frame: about a third at 60 frames per second.
  // The cap at 1 prevents overshoot on frames longer than 0.05 s.
  const float t = std::min(1.0f, kMarkerSpeed * engine::Time::DeltaTime());
  engine::Transform* tr = marker->transform();
  tr->SetLocalScale(glm::mix(tr->localScale(), kMarkerScale, t));
}

void Weapon01::PlayDestroyer(Guard* i_Patroler) {
  if (m_Pinlight) m_Pinlight->SetActive(true);
  AttackGuard();
  m_HitMobs = false;
  if (m_AOE) m_AOE->SetActive(false);
  if (m_ParticleSystem) m_ParticleSystem->Play();
  // The length is added to the current size, so a second firing would lengthen the box again: a
  // depth of 2 becomes 17, then 32.
  if (engine::BoxCollider* box = m_Collider.Get()) box->SetSize(box->size() + engine::Vector3(0, 0, kJetLength));
  m_WeaponReady = true;
  After(kStopSeconds, [this] { stop(); });
}

void Weapon01::OnTriggerStay(engine::Collider& other) {
  if (!m_WeaponReady || !IsTarget(other.gameObject())) return;
  m_HitMobs = true;
  // Each contact step queues another call, and the first to run wins. A contact at 0.05 s explodes
  // at 0.3 s; one at 0.2 s would be due at 0.45 s, but stop gets there first at 0.35 s.
  After(kExplodeAfterContact, [this] { explode(); });
}

void Weapon01::stop() {
  if (m_Collider) m_Collider->SetEnabled(false);
  if (m_Pinlight) m_Pinlight->SetActive(false);
  // IsHit can also be true without a contact, when every shot kills, so the kill may begin here.
  if (IsHit()) explode();
  else ReportMissed();
}

void Weapon01::explode() {
  if (m_Exploded) return;
  m_Exploded = true;
  if (Guard* guard = m_PatrolTarget.Get()) guard->DestroyGuard([this] { actionEffect(); });
}

void Weapon01::actionEffect() {
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  // Holds the body in place while it chars; finishKill releases it.
  if (auto body = guard->Rigidbody()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  auto renderer = guard->BodyMeshRenderer();
  // With no mesh to darken, the kill finishes at once.
  if (!renderer) {
    finishKill();
    return;
  }
  // The weapon's id on the tween lets OnDestroy stop it, which the callback's plain this pointer
  // depends on.
  engine::Tween::ColorTo(renderer->material(), kCharred, kCharSeconds).SetId(this).OnComplete([this] { finishKill(); });
}

void Weapon01::finishKill() {
  // Looked up again because the guard may have gone during the second of charring.
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  DestroyOverhead();
  PlayWeaponSoundWithPitchRange("ExplosionFire");
  if (m_ExplosionEffect)
    if (engine::GameObject* effect = engine::Instantiate(m_ExplosionEffect, transform()))
      effect->transform()->SetPosition(guard->transform()->position());
  if (auto body = guard->Rigidbody()) body->SetConstraints(engine::RigidbodyConstraints::None);
  DisableFirstCollider(guard->gameObject());
  ReportGuardDestroyed();
}

void Weapon01::OnDestroy() {
  DestroyerPlayer::OnDestroy();
  if (engine::Tween::IsTweening(this)) engine::Tween::Kill(this);
}
