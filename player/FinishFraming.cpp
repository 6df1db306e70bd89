#include "player/FinishFraming.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "player/CameraController.h"
#include "player/GameManagerLookup.h"
#include "player/PlayerMovement.h"

using namespace engine;

TIPTOE_COMPONENT(FinishFraming, engine::Behaviour) {
  type.Field("m_Distance", &FinishFraming::m_Distance);
  type.Field("m_CatchUp", &FinishFraming::m_CatchUp);
}

namespace {
// Closer than this the camera has arrived.
constexpr float kArrived = 0.01f;
// Where the character looks when it presents itself: as it does standing at a node, at a point
// 15 m below the camera, so it faces the player upright.
const Vector3 kLookBelowCamera(0, -15, 0);
constexpr float kPresentTurnSeconds = 0.3f;
}  // namespace

void FinishFraming::Awake() {
  GameManager* gameManager = FindGameManager();
  m_GameManager = gameManager;
  if (gameManager) gameManager->OnLevelLoaded.Add(this, &FinishFraming::onLevelLoaded);
}

void FinishFraming::OnDestroy() {
  if (GameManager* gameManager = m_GameManager.Get())
    gameManager->OnLevelLoaded.Remove(this, &FinishFraming::onLevelLoaded);
}

void FinishFraming::onLevelLoaded(int) {
  m_Following = false;
  Tween::Kill(this);
}

void FinishFraming::OnEnable() {
  Camera* camera = Camera::main();
  if (!camera) return;
  if (const auto* controller = camera->gameObject()->GetComponent<CameraController>()) Tween::Kill(controller);
  m_Following = true;
}

void FinishFraming::LateUpdate() {
  if (!m_Following) return;
  Camera* camera = Camera::main();
  const PlayerMovement* player = PlayerMovement::Instance();
  if (!camera || !player) return;
  Transform* view = camera->transform();
  Vector3 position = view->position();
  const float target = player->transform()->position().z - m_Distance;
  const bool walking = player->m_FinishPos != Vec3::zero;
  if (!walking && std::abs(target - position.z) < kArrived) {
    m_Following = false;
    position.z = target;
    // The camera has settled at the finish line: the character turns round to show its smile
    // and thumbs-up, which would otherwise face away from the player.
    if (GameObject* mesh = player->m_Mesh.Get())
      Tween::LookAt(mesh->transform(), position + kLookBelowCamera, kPresentTurnSeconds).SetId(this);
  } else {
    position.z += (target - position.z) * (1.0f - std::exp(-m_CatchUp * Time::DeltaTime()));
  }
  view->SetPosition(position);
}
