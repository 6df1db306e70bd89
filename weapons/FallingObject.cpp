/*
 * Runs the break-up as a chain: Activate bursts the parts and schedules OpenHole, whose finished
 * scale tween calls Sink. Without a hole graphic, OpenHole goes straight to Sink. The steps share
 * m_BodyParts, gathered in Awake, so Activate has to come after it. With a hole, counted from
 * Activate, the hole opens at 0.55 s, sinking runs from 0.9 to 1.15 s, and the hole closes from
 * 1.25 to 1.5 s.
 */
#include "weapons/FallingObject.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "services/ExplodingObjectBase.h"

using engine::Tween;
using engine::Vector3;

TIPTOE_COMPONENT(FallingObject, engine::Behaviour) {
  type.Field("m_BodyParts", &FallingObject::m_BodyParts);
  type.Field("m_Hole", &FallingObject::m_Hole);
}

void FallingObject::Awake() { GatherBodyParts(); }

void FallingObject::GatherBodyParts() {
  // The list is rebuilt from the hierarchy, replacing whatever the scene data put in it.
  m_BodyParts.clear();
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) m_BodyParts.emplace_back(body);
}

void FallingObject::Activate() {
  const Vector3 center = transform()->position();
  // An object drawn intact with a pre-broken twin shows its pieces before they burst.
  if (auto* exploding = GetComponent<QuorvaneSDKSlim::ExplodingObjectBase>()) exploding->Explode(center);
  // Starts at 1 to leave the object's own body out of the burst.
  for (size_t i = 1; i < m_BodyParts.size(); ++i) {
    engine::Rigidbody* part = m_BodyParts[i].Get();
    if (!part) continue;
    // A kinematic body ignores forces, so this has to precede the explosion force.
    part->SetIsKinematic(false);
    part->AddExplosionForce(kBurstForce, center, kBurstRadius, kBurstUpwardsModifier, engine::ForceMode::Impulse);
  }
  Tween::DelayedCall(kHoleDelay, [self = engine::Ref<FallingObject>(this)] {
    if (self) self->OpenHole();
  }).SetId(this);
}

void FallingObject::OpenHole() {
  engine::GameObject* hole = m_Hole.Get();
  if (!hole) {
    Sink();
    return;
  }
  engine::Transform* holeTransform = hole->transform();
  // Moved out to the object's parent, the hole is not shrunk along with the object in Sink.
  holeTransform->SetParent(transform()->parent());
  const Vector3 here = transform()->position();
  // Only x and z follow the object; the hole keeps its own height.
  holeTransform->SetPosition(Vector3(here.x, holeTransform->position().y, here.z));
  // The scale set in the scene is the open size, so it is read before the tween starts from the
  // closed one.
  const Vector3 openScale = holeTransform->localScale();
  Tween::Scale(holeTransform, openScale, kHoleOpenDuration)
      .From(Vector3(0, 1, 0))
      .SetId(this)
      .OnComplete([self = engine::Ref<FallingObject>(this)] {
        if (self) self->Sink();
      });
  hole->SetActive(true);
}

void FallingObject::Sink() {
  engine::GameObject* hole = m_Hole.Get();
  // The end point lies 2 units below the hole, or below the object when there is none: a hole at
  // height 0 gives -2.
  const Vector3 bottom = (hole ? hole->transform()->position() : transform()->position()) + Vector3(0, -kSinkDepth, 0);
  Tween::Scale(transform(), 0.0f, kSinkDuration).SetId(this);
  Tween::Move(transform(), bottom, kSinkDuration).SetId(this);
  for (const engine::Ref<engine::Rigidbody>& ref : m_BodyParts) {
    engine::Rigidbody* part = ref.Get();
    if (!part) continue;
    // A part with no collider on its own object is hidden instead.
    if (auto* collider = part->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    else part->gameObject()->SetActive(false);
  }
  // The hole now sits beside the object: it closes by itself, for as long as it exists.
  if (hole) Tween::Scale(hole->transform(), Vector3(0, 1, 0), kSinkDuration).SetDelay(kHoleCloseDelay);
}

void FallingObject::OnDestroy() { Tween::Kill(this); }
