/*
 * Turns three game manager events into screen effects. A failed level starts a flash and a camera
 * shake, a completed one a flash and confetti, and a load clears the flash and shake. The flash
 * runs as a tween whose id is this component, while the shake is stepped by LateUpdate, with
 * m_ShakeTime telling whether one is running.
 */
#include "player/ImpactFeedback.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "player/GameManagerLookup.h"
#include "player/PlayerMovement.h"

using namespace engine;

namespace {
const Vector3 kConfettiAboveFeet{0, 2.2f, 0};
// Two unrelated rates, so the shake wanders rather than swings on a line.
constexpr float kShakeHzX = 19.0f;
constexpr float kShakeHzY = 27.0f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ImpactFeedback::Start() {
  if (Image* flash = m_Flash.Get()) flash->SetRaycastTarget(false);  // never takes a touch meant for the input below
  // Puts the flash image in its clear state before any event arrives; the level number is not
  // used.
  onLevelLoaded(0);
}

void ImpactFeedback::Awake() {
  GameManager* gameManager = FindGameManager();
  m_GameManager = gameManager;
  if (!gameManager) return;
  gameManager->OnLevelFailed.Add(this, &ImpactFeedback::onLevelFailed);
  gameManager->OnLevelCompleted.Add(this, &ImpactFeedback::onLevelCompleted);
  gameManager->OnLevelLoaded.Add(this, &ImpactFeedback::onLevelLoaded);
}

void ImpactFeedback::OnDestroy() {
  Tween::Kill(this);
  StopShake();
  if (GameManager* gameManager = m_GameManager.Get()) {
    gameManager->OnLevelFailed.RemoveOwner(this);
    gameManager->OnLevelCompleted.RemoveOwner(this);
    gameManager->OnLevelLoaded.RemoveOwner(this);
  }
}

void ImpactFeedback::onLevelFailed(int) {
  Flash(m_CaughtColor);
  // Clears the offset on the camera shaken before, which would be lost track of once
  // m_ShakenCamera is replaced.
  StopShake();
  m_ShakenCamera = Camera::main();
  // With no camera or a length of zero or less, m_ShakeTime stays at -1 and no shake runs.
  if (m_ShakenCamera && m_ShakeSeconds > 0) m_ShakeTime = 0;
}

// Real time, like the flash; the offset fades with the square of the time left.
void ImpactFeedback::LateUpdate() {
  if (m_ShakeTime < 0) return;
  Camera* camera = m_ShakenCamera.Get();
  m_ShakeTime += Time::UnscaledDeltaTime();
  if (!camera || m_ShakeTime >= m_ShakeSeconds) {
    StopShake();
    return;
  }
  // Halfway through a 0.35 s shake left is 0.5, so a reach of 0.3 is down to 0.3 x 0.25 = 0.075.
  const float left = 1.0f - m_ShakeTime / m_ShakeSeconds;
  const float reach = m_ShakeReach * left * left;
  camera->SetViewShake(Vector3(reach * std::sin(kTwoPi * kShakeHzX * m_ShakeTime),
                               0.7f * reach * std::sin(kTwoPi * kShakeHzY * m_ShakeTime + 1.3f), 0));
}

// Resets the camera that was shaken, even if another is the main one by now. The negative time
// makes LateUpdate return at once.
void ImpactFeedback::StopShake() {
  if (Camera* camera = m_ShakenCamera.Get()) camera->SetViewShake(Vec3::zero);
  m_ShakenCamera = nullptr;
  m_ShakeTime = -1;
}

void ImpactFeedback::onLevelCompleted(int) {
  Flash(m_CompletedColor);
  ParticleSystem* confetti = m_Confetti.Get();
  if (!confetti) return;
  // The player is searched for only when none is set, then kept for later completions.
  if (!m_Player)
    if (PlayerMovement* movement = FindObjectOfType<PlayerMovement>(false)) m_Player = movement->transform();
  if (const Transform* player = m_Player.Get()) confetti->transform()->SetPosition(player->position() + kConfettiAboveFeet);
  confetti->Play(true);
}

void ImpactFeedback::onLevelLoaded(int) {
  // The fade must be stopped first, or it would go on writing to the image after it is cleared.
  Tween::Kill(this);
  StopShake();
  if (Image* flash = m_Flash.Get()) {
    Color clear = flash->color();
    clear.w = 0;
    flash->SetColor(clear);
  }
}

void ImpactFeedback::Flash(const Color& i_Color) {
  Image* flash = m_Flash.Get();
  if (!flash) return;
  // Ends a fade still running, so two tweens never compete for the image's alpha.
  Tween::Kill(this);
  flash->SetColor(i_Color);
  // Real time: a catch slows the game's clock, and the flash should not linger with it.
  Tween::Fade(flash, 0.0f, m_FlashSeconds).SetUpdate(true).SetId(this);
}

TIPTOE_COMPONENT(ImpactFeedback, engine::Behaviour) {
  type.Field("m_Flash", &ImpactFeedback::m_Flash);
  type.Field("m_Confetti", &ImpactFeedback::m_Confetti);
  type.Field("m_Player", &ImpactFeedback::m_Player);
  type.Field("m_CaughtColor", &ImpactFeedback::m_CaughtColor);
  type.Field("m_CompletedColor", &ImpactFeedback::m_CompletedColor);
  type.Field("m_FlashSeconds", &ImpactFeedback::m_FlashSeconds);
  type.Field("m_ShakeSeconds", &ImpactFeedback::m_ShakeSeconds);
  type.Field("m_ShakeReach", &ImpactFeedback::m_ShakeReach);
}
