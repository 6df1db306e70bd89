#pragma once
// The level-failed screen. Each time it is enabled: the failure message for the reason (scaled
// in when caught, faded when a weapon missed), and, while continues remain, a continue offer of
// `ContinueTimer` seconds with a countdown and an emptying ring whose button asks for a rewarded
// video (one request per failure); the restart button joins after `RestartTimerDelay` seconds,
// or at once when no continue is left. All on real time.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class LevelFailed : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::Image> BackgroundImage;
  engine::Ref<engine::Text> NextButtonText;
  engine::Ref<engine::Button> NextButtonBtn;
  engine::Ref<engine::Text> FailedMessageText;
  engine::Ref<engine::GameObject> ContinuePanel;
  engine::Ref<engine::Text> Timer;
  engine::Ref<engine::Image> CircleBar;
  engine::Ref<engine::Button> ContinueButton;

 private:
  float TimeNow = 0;

 public:
  float ContinueTimer = 5;
  float RestartTimerDelay = 1;

  float TimeElapsed() const { return TimeNow; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  void ContinueWithRewardVideo();

 private:
  void OpenContinueOffer();
  void ShowRestartButton();
  void ShowFailureMessage();
};
