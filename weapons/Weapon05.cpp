/*
 * Runs an abduction as a chain of callbacks. Firing shows the saucer and sends the craft down; its
 * arrival starts the effect and the guard's destruction, whose callback lifts the guard. The end
 * of the lift hides the guard, reports the kill and schedules the departure.
 */
#include "weapons/Weapon05.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "player/Guard.h"

TIPTOE_COMPONENT(Weapon05, DestroyerPlayer) {
  type.Field("m_UFO", &Weapon05::m_UFO);
  type.Field("m_UFOSaucer", &Weapon05::m_UFOSaucer);
  type.Field("m_Effect", &Weapon05::m_Effect);
}

namespace {
constexpr float kDescentSeconds = 0.55f;
constexpr float kLiftSeconds = 0.5f;
constexpr float kShrunkScale = 0.5f;
constexpr float kDepartAfter = 0.5f;
constexpr float kDepartSeconds = 3.0f;
const engine::Vector3 kDepartRise(0, 15, 0);
}  // namespace

void Weapon05::Start() {
  DestroyerPlayer::Start();
  if (m_UFOSaucer) m_UFOSaucer->SetActive(false);
}

void Weapon05::PlayDestroyer(Guard* i_Patroler) {
  AttackGuard();
  if (m_UFOSaucer) m_UFOSaucer->SetActive(true);
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  const engine::Vector3 at = guard->transform()->position();
  // Shared by both paths below: it runs when the descent ends, or at once when there is no craft
  // to move.
  auto arrived = [this] {
    if (m_Effect) m_Effect->Play();
    if (Guard* target = m_PatrolTarget.Get()) target->DestroyGuard([this] { actionEffect(); });
  };
  engine::GameObject* craft = m_UFO.Get();
  if (!craft) {
    arrived();
    return;
  }
  engine::Transform* tr = craft->transform();
  tr->SetPosition(engine::Vector3(at.x, tr->position().y, at.z));
  engine::Tween::Move(tr, at, kDescentSeconds).SetEase(engine::Ease::Linear).SetId(this).OnComplete(arrived);
}

void Weapon05::actionEffect() {
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  DestroyOverhead();
  if (auto body = guard->Rigidbody()) body->SetConstraints(engine::RigidbodyConstraints::None);
  engine::Transform* tr = guard->transform();
  // Scaling and lifting start together and both last 0.5 s, so the guard reaches its smallest size
  // just as it arrives.
  engine::Tween::Scale(tr, kShrunkScale, kLiftSeconds).SetId(this);
  PlaySound("WarpHoleSucked");
  // Without a saucer the guard moves to where it already is; the tween then serves as a 0.5 s wait
  // and its completion still reports the kill.
  const engine::Vector3 into = m_UFOSaucer ? m_UFOSaucer->transform()->position() : tr->position();
  engine::Tween::Move(tr, into, kLiftSeconds).SetId(this).OnComplete([this] {
    if (Guard* target = m_PatrolTarget.Get()) {
      target->gameObject()->SetActive(false);
      DisableFirstCollider(target->gameObject());
    }
    // The report does not wait for the craft, which starts to leave 0.5 s later.
    After(kDepartAfter, [this] { depart(); });
    ReportGuardDestroyed();
  });
}

void Weapon05::depart() {
  if (m_Effect) m_Effect->gameObject()->SetActive(false);
  engine::GameObject* craft = m_UFO.Get();
  if (!craft) return;
  // The goal is measured from the weapon, not from the craft: a weapon at (2, 0, 5) sends it to
  // (2, 15, 5), wherever it hovers.
  engine::Tween::Move(craft->transform(), transform()->position() + kDepartRise, kDepartSeconds).OnComplete([this] {
    if (m_UFO) m_UFO->SetActive(false);
  });
}
