/*
 * Drops an object on the target guard in steps joined by callbacks. Readying draws the template,
 * firing places a copy over the guard and starts the fall, and the end of the fall runs the
 * impact, which starts the guard's destruction or reports a miss. The copy is held by a reference
 * that is looked up again at each step, with the stored landing point as a fallback. Both tweens
 * carry the weapon as their id, so that destroying it can stop them.
 */
#include "weapons/Weapon04.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/tween/Tween.h"
#include "game/GameCalibration.h"
#include "player/Guard.h"
#include "weapons/FallingObject.h"

TIPTOE_COMPONENT(Weapon04, DestroyerPlayer) {
  type.Field("m_DustEffect", &Weapon04::m_DustEffect);
  type.Field("m_BloodEffect", &Weapon04::m_BloodEffect);
}

namespace {
constexpr float kFallSeconds = 0.35f;
constexpr float kShakeSeconds = 0.25f;
constexpr float kShakeStrength = 1.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
const engine::Vector3 kBloodBelow(0, -1.1f, 0);

void Spawn(engine::Template* effect, engine::Transform* parent, const engine::Vector3& at) {
  if (!effect) return;
  if (engine::GameObject* copy = engine::Instantiate(effect, parent)) copy->transform()->SetPosition(at);
}
}  // namespace

void Weapon04::PrePlayDestroyer(Guard* i_Patroler) {
  DestroyerPlayer::PrePlayDestroyer(i_Patroler);
  const GameCalibration* calibration = Calibration();
  // With no templates to draw from, m_Piano keeps its value, null at first, and firing then runs
  // on time alone.
  if (!calibration || calibration->FallingObjectPrefabs.empty()) return;
  const auto& list = calibration->FallingObjectPrefabs;
  // The index relies on Range leaving out its upper bound: with 3 templates it must give 0, 1 or
  // 2.
  m_Piano = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void Weapon04::PlayDestroyer(Guard* i_Patroler) {
  AttackGuard();
  Guard* guard = m_PatrolTarget.Get();
  if (!guard) return;
  const engine::Vector3 at = guard->transform()->position();
  // Stored before the copy is made, because ImpactPoint falls back on it if there is no copy by
  // then.
  m_Landing = at;
  engine::GameObject* clone = m_Piano ? engine::Instantiate(m_Piano, transform()) : nullptr;
  m_PianoClone = clone;
  if (!clone) {
    // Nothing to drop (no falling-object template): the impact comes at its time all the same.
    After(kFallSeconds, [this] { impact(); });
    return;
  }
  engine::Transform* tr = clone->transform();
  tr->SetRotation(engine::Quaternion(1, 0, 0, 0));
  // Only x and z come from the guard; the copy keeps its own height, which sets the length of the
  // drop. With the guard at (2, 0, 5) and the copy at height 8, it falls from (2, 8, 5) to height
  // 0.
  tr->SetPosition(engine::Vector3(at.x, tr->position().y, at.z));
  engine::Tween::MoveY(tr, at.y, kFallSeconds).SetEase(engine::Ease::Linear).SetId(this).OnComplete([this] { impact(); });
}

engine::Vector3 Weapon04::ImpactPoint() const {
  const engine::GameObject* clone = m_PianoClone.Get();
  return clone ? clone->transform()->position() : m_Landing;
}

void Weapon04::impact() {
  if (engine::GameObject* clone = m_PianoClone.Get()) {
    if (auto* falling = clone->GetComponent<FallingObject>()) falling->Activate();
    engine::Tween::ShakePosition(clone->transform(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, false, true)
        .SetId(this)
        .OnComplete([this] {
          // The collider stays on until the shake ends, and the copy is looked up again because it
          // may have gone in the meantime.
          if (engine::GameObject* copy = m_PianoClone.Get()) DisableFirstCollider(copy);
        });
  }
  PlaySound("DropImpact");
  Spawn(m_DustEffect, transform(), ImpactPoint());
  Guard* guard = m_PatrolTarget.Get();
  // A guard that no longer exists counts as a miss. On a hit nothing is reported here:
  // actionEffect does it when DestroyGuard calls back.
  if (guard && IsHit()) guard->DestroyGuard([this] { actionEffect(); });
  else ReportMissed();
}

void Weapon04::actionEffect() {
  if (Guard* guard = m_PatrolTarget.Get()) guard->gameObject()->SetActive(false);
  Spawn(m_BloodEffect, transform(), ImpactPoint() + kBloodBelow);
  ReportGuardDestroyed();
}

void Weapon04::OnDestroy() {
  DestroyerPlayer::OnDestroy();
  // The callbacks capture this weapon, so a tween outliving it would call into a destroyed object.
  if (engine::Tween::IsTweening(this)) engine::Tween::Kill(this);
}
