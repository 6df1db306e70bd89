#pragma once
// Makes a catch and a completion felt: a short full-screen flash (red when caught, white when the
// level is completed), on a catch a shake of the picture that dies out within a fraction of a
// second, and on completion a burst of confetti over the character. The camera object is left
// alone: its moves belong to the camera controller, which only ever slides it along z; the shake
// is the main camera's drawing-only offset (Camera::SetViewShake), gone again when it ends.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Image;
class ParticleSystem;
class Transform;
}  // namespace engine
class GameManager;

class ImpactFeedback : public engine::Behaviour {
 public:
  // ---- scene data ----
  engine::Ref<engine::Image> m_Flash;              // a full-screen image, clear between flashes
  engine::Ref<engine::ParticleSystem> m_Confetti;  // played with its children
  engine::Ref<engine::Transform> m_Player;         // where the confetti bursts; else the player found
  engine::Color m_CaughtColor{1, 0.15f, 0.1f, 0.45f};
  engine::Color m_CompletedColor{1, 1, 1, 0.55f};
  float m_FlashSeconds = 0.4f;
  float m_ShakeSeconds = 0.35f;  // real time
  float m_ShakeReach = 0.3f;     // metres the picture moves at first

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void onLevelFailed(int i_Level);
  void onLevelCompleted(int i_Level);
  void onLevelLoaded(int i_Level);

 private:
  void Flash(const engine::Color& i_Color);
  void StopShake();

  engine::Ref<GameManager> m_GameManager;
  engine::Ref<engine::Camera> m_ShakenCamera;
  float m_ShakeTime = -1;  // seconds into the shake; below 0 when none
};
