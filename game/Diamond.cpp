/*
 * Animates a diamond and runs its pickup. Start and Update keep it moving; AcquireDiamond hides
 * the mesh, sets off the effect, the report and the sound, and schedules the deactivation. The
 * tweens carry this component as their id, so OnDestroy can end them together.
 */
#include "game/Diamond.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/GameCalibration.h"
#include "game/GameManager.h"
#include "ui/SoundManager.h"

TIPTOE_COMPONENT(Diamond, engine::Behaviour) {
  type.Field("m_DiamondEffect", &Diamond::m_DiamondEffect);
  type.Field("m_Mesh", &Diamond::m_Mesh);
}

namespace {
constexpr float kBobHeight = 0.5f;
constexpr float kBobSeconds = 1.0f;
constexpr float kDegreesPerSecond = 10 * 6;  // ten turns a minute
constexpr float kDeactivateSeconds = 1.5f;
}  // namespace

void Diamond::Start() {
  // Loops without end; Restart begins each one-second pass from the start height again.
  engine::Tween::LocalMoveY(transform(), kBobHeight, kBobSeconds).SetLoops(-1, engine::LoopType::Restart).SetId(this);
}

// Scaled by frame time: 60 degrees a second is 1.2 degrees in a 0.02 s frame.
void Diamond::Update() { transform()->Rotate(engine::Vec3::up, kDegreesPerSecond * engine::Time::DeltaTime()); }

void Diamond::OnDestroy() { engine::Tween::Kill(this); }

void Diamond::AcquireDiamond() {
  // Only the renderer goes off: the object must stay active while the effect, its child, plays.
  if (m_Mesh) m_Mesh->SetEnabled(false);
  if (m_DiamondEffect)
    if (engine::GameObject* effect = engine::Instantiate(m_DiamondEffect, transform()))
      effect->transform()->SetLocalPosition(engine::Vec3::zero);
  GameManager* gameManager = GameManager::Instance();
  if (gameManager) gameManager->DiamondAcquired(transform()->position());
  if (SoundManager* sounds = SoundManager::Instance(); sounds && gameManager)
    sounds->PlayOneShot(gameManager->GameCalibration().GetSoundData("DiamondPickUp"));
  engine::GameObject* self = gameObject();
  engine::Tween::DelayedCall(kDeactivateSeconds, [self] { self->SetActive(false); }).SetId(this).SetLink(self);
}
