/*
 * Plays the throw of a switch: the handle and the tint are tweened side by side under the
 * component's id, so one Kill stops both.
 */
#include "weapons/WeaponToggle.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "weapons/WeaponSound.h"

TIPTOE_COMPONENT(WeaponToggle, engine::Behaviour) {
  type.Field("m_Toggle", &WeaponToggle::m_Toggle);
  type.Field("m_Mesh", &WeaponToggle::m_Mesh);
  type.Field("m_CurrentUnits", &WeaponToggle::m_CurrentUnits);
  type.Field("m_StartAngle", &WeaponToggle::m_StartAngle);
}

namespace {
constexpr float kThrowSeconds = 0.25f;
constexpr float kHandleBack = -0.95f;
const engine::Vector4 kThrownColor(0.54f, 0.54f, 0.54f, 1);
}  // namespace

void WeaponToggle::TurnOn() {
  m_Used = true;
  engine::Tween::Kill(this);
  if (engine::GameObject* handle = m_Toggle.Get()) {
    engine::Transform* tr = handle->transform();
    engine::Tween::Kill(tr);
    // The slide ends at the handle's present x, read before From moves it back: a handle at 0.4
    // jumps to -0.95 and returns to 0.4 in 0.25 s.
    engine::Tween::LocalMoveX(tr, tr->localPosition().x, kThrowSeconds).From(kHandleBack).SetId(this);
  }
  if (m_Mesh) engine::Tween::ColorTo(m_Mesh->material(), kThrownColor, kThrowSeconds).SetId(this);
  PlayWeaponSound("SwitchToggle");
}

void WeaponToggle::OnDestroy() { engine::Tween::Kill(this); }
