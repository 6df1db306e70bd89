#pragma once
// The cross-promotion panel between levels: a video of another app and a link to its store page.
// From the second launch on it slides in at every level load until the player closes it; after a
// close it returns once 3 levels were failed or 3 completed (counted apart, from the close). On
// the first launch it comes up only through those counters. Starting a level hides it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/AdConfiguration.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class VideoPlayer;
}  // namespace engine

namespace QuorvaneSDKSlim {

class GameManager;

class CrossPromoVid : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> m_PlayBtn;
  engine::Ref<engine::Button> m_CloseBtn;
  engine::Ref<engine::RectTransform> m_Parent;
  engine::Ref<engine::Text> m_Promotext;
  engine::Ref<engine::VideoPlayer> m_VideoPlayer;
  std::vector<std::string> m_PromoTexts;
  std::vector<AdConfiguration*> m_AdConfigs;

 private:
  int m_GameOverCounter = 0;
  int m_GameWonCounter = 0;
  AdConfiguration* m_CurrentAd = nullptr;
  engine::Ref<QuorvaneSDKSlim::GameManager> m_GameManager;
  bool m_StartCounters = false;

 public:
  int ShowGameOverCountdown = 3;
  int ShowGameWonCountdown = 3;
  bool ShowOnFirstLaunch = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  const AdConfiguration* CurrentAd() const { return m_CurrentAd; }

 private:
  void OnLevelStarted();
  void OnLevelLoaded();
  void OnLevelFailedNoContinue() { ++m_GameOverCounter; }
  void OnLevelCompleted() { ++m_GameWonCounter; }
  void Show();
  void OnPlay();
  void OnClose();
  int LaunchCount() const;
};

}  // namespace QuorvaneSDKSlim
