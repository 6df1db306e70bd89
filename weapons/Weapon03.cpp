/*
 * The trigger callbacks and LateUpdate keep m_HitMobs and the marker's position current, and
 * firing reads both. PlayDestroyer waits, explode sends the hole to the chosen spot, and open
 * decides between kill and miss, then schedules close either way. A kill goes on through the
 * guard's DestroyGuard callback to actionEffect, which pulls the body in, and to sink, which
 * reports it. At normal game speed the hole opens 0.35 s after firing, starts closing at 1.35 s
 * and is hidden at 1.7 s.
 */
#include "weapons/Weapon03.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/GameCalibration.h"
#include "player/Guard.h"

TIPTOE_COMPONENT(Weapon03, DestroyerPlayer) {
  type.Field("m_Collider", &Weapon03::m_Collider);
  type.Field("m_Hole", &Weapon03::m_Hole);
  type.Field("m_AOE", &Weapon03::m_AOE);
  type.Field("m_Effect", &Weapon03::m_Effect);
}

namespace {
constexpr float kFireDelay = 0.1f;
constexpr float kGrowSeconds = 0.35f;
constexpr float kSlideSeconds = 0.25f;
constexpr float kOpenSeconds = 0.35f;
constexpr float kCloseAfter = 1.0f;
constexpr float kCloseSeconds = 0.35f;
constexpr float kPullSeconds = 0.5f;
constexpr float kSinkSeconds = 0.35f;
constexpr float kSinkDepth = -5.0f;
constexpr float kMarkerSpeed = 20.0f;
constexpr float kMarkerShrink = 1.3f;
const engine::Vector3 kOpenScale(1.3f, 1, 1.3f);
const engine::Vector3 kClosedScale(0, 1, 0);
const engine::Vector3 kRingScale(1.1f, 1, 1.1f);
const engine::Vector3 kRestPosition(0, -1, 0);
const engine::Vector3 kHop(0, 2, 0);
const engine::Vector3 kEffectLift(0, 2, 0);
}  // namespace

// PrePlayDestroyer copies m_Radius into the collider, so this has to run first for a large level
// to get its longer reach.
void Weapon03::Start() { m_Radius = RadiusForLevel(); }

void Weapon03::OnTriggerStay(engine::Collider& other) {
  if (IsTarget(other.gameObject())) m_HitMobs = true;
}

void Weapon03::OnTriggerExit(engine::Collider& other) {
  if (!IsTarget(other.gameObject())) return;
  m_HitMobs = false;
  // While the guard was inside, LateUpdate kept the marker on it, so this is where the guard was
  // last tracked.
  if (m_AOE) m_LastPosition = m_AOE->transform()->position();
}

void Weapon03::LateUpdate() {
  Guard* guard = m_PatrolTarget.Get();
  engine::GameObject* marker = m_AOE.Get();
  // There is no test for an active marker: its position is kept up even while it is hidden,
  // because explode and sink read it with the indicator switched off too.
  if (!guard || !marker) return;
  const float t = std::min(1.0f, kMarkerSpeed * engine::Time::DeltaTime());
  engine::Transform* tr = marker->transform();
  if (IsHit()) {
    const engine::Vector3 at = guard->transform()->position();
    // The position jumps straight to the guard, at ground height 0, while the scale eases; a
    // target at (3, 1, 4) puts the ring at (3, 0, 4).
    tr->SetPosition(engine::Vector3(at.x, 0, at.z));
    tr->SetLocalScale(glm::mix(tr->localScale(), kRingScale, t));
  } else {
    // Out of reach, the marker eases back to its resting place relative to its parent and widens
    // to the reach, a scale of 5 for a radius of 6.5.
    tr->SetLocalPosition(glm::mix(tr->localPosition(), kRestPosition, t));
    tr->SetLocalScale(glm::mix(tr->localScale(), engine::Vector3(m_Radius / kMarkerShrink, 1, m_Radius / kMarkerShrink), t));
  }
}

void Weapon03::PrePlayDestroyer(Guard* i_Patroler) {
  DestroyerPlayer::PrePlayDestroyer(i_Patroler);
  const GameCalibration* calibration = Calibration();
  if (calibration && calibration->IsIndicatorEnabled && m_AOE) m_AOE->SetActive(true);
  if (m_Collider) m_Collider->SetRadius(m_Radius);
}

void Weapon03::PlayDestroyer(Guard* i_Patroler) {
  AttackGuard();
  // The hit is not judged here: a guard that enters or leaves the volume during this 0.1 s still
  // changes the outcome.
  After(kFireDelay, [this] { explode(); });
}

void Weapon03::explode() {
  if (m_Collider) m_Collider->SetEnabled(false);
  // The spot is read once, so the hole does not chase a guard that moves while it slides.
  const engine::Vector3 target = IsHit() && m_AOE ? m_AOE->transform()->position() : m_LastPosition;
  if (m_AOE) m_AOE->SetActive(false);
  engine::GameObject* hole = m_Hole.Get();
  // Without a hole graphic the slide is skipped, but the kill or miss is still decided.
  if (!hole) {
    open();
    return;
  }
  hole->SetActive(true);
  engine::Transform* tr = hole->transform();
  // The scale set in the scene is the end of this growth; From makes it start closed.
  engine::Tween::Scale(tr, tr->localScale(), kGrowSeconds).From(kClosedScale).SetId(this);
  // Only x and z come from the target; the hole keeps its own height.
  engine::Tween::Move(tr, engine::Vector3(target.x, tr->position().y, target.z), kSlideSeconds)
      .SetId(this)
      .OnComplete([this] { open(); });
}

void Weapon03::open() {
  if (m_Hole) engine::Tween::Scale(m_Hole->transform(), kOpenScale, kOpenSeconds).SetEase(engine::Ease::OutBounce).SetId(this);
  // A lost guard counts as a miss even when every shot kills.
  Guard* guard = m_PatrolTarget.Get();
  if (guard && IsHit()) guard->DestroyGuard([this] { actionEffect(); });
  else ReportMissed();
  After(kCloseAfter, [this] { close(); });
}

void Weapon03::actionEffect() {
  Guard* guard = m_PatrolTarget.Get();
  auto body = guard ? guard->Rigidbody() : nullptr;
  // With no body to pull, the kill still completes through sink.
  if (!body) {
    sink();
    return;
  }
  // Firing constraints on the body must not hold it back from the pull and the hop that follow.
  body->SetConstraints(engine::RigidbodyConstraints::None);
  const engine::Vector3 into = m_Hole ? m_Hole->transform()->position() : guard->transform()->position();
  engine::Tween::Move(body.Get(), into, kPullSeconds).SetId(this).OnComplete([this] { sink(); });
}

void Weapon03::sink() {
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  DestroyOverhead();
  PlaySound("WarpHoleSucked");
  if (auto body = guard->Rigidbody()) {
    body->AddForce(kHop, engine::ForceMode::VelocityChange);
    engine::Tween::MoveY(body.Get(), kSinkDepth, kSinkSeconds).SetId(this);
  }
  // With that collider off, it no longer blocks the body on its way down.
  DisableFirstCollider(guard->gameObject());
  if (m_Effect && m_AOE)
    if (engine::GameObject* effect = engine::Instantiate(m_Effect, transform()))
      effect->transform()->SetPosition(m_AOE->transform()->position() + kEffectLift);
  // The kill is reported as the sinking starts, not when its 0.35 s tween ends.
  ReportGuardDestroyed();
}

void Weapon03::close() {
  engine::GameObject* hole = m_Hole.Get();
  if (!hole) return;
  engine::Tween::Scale(hole->transform(), kClosedScale, kCloseSeconds).SetId(this).OnComplete([this] {
    // Checked again because the hole may have been destroyed while it was closing.
    if (m_Hole) m_Hole->SetActive(false);
  });
}

void Weapon03::OnDestroy() {
  DestroyerPlayer::OnDestroy();
  // Stops the pull, slide and closing tweens, whose callbacks use this weapon.
  if (engine::Tween::IsTweening(this)) engine::Tween::Kill(this);
}
