#pragma once
// The game side of analytics: forwards the game manager's level events to the service-layer
// game manager (which counts them and reports them). One second after a completed level it
// hands the completion on and slows game time to 0.3, until the next level loads or continues.
#include "game/Singleton.h"

class GameManager;

namespace Project {

class AnalyticsManager : public ::Singleton<AnalyticsManager> {
 public:
  static constexpr float k_ReportDelay = 1.0f;
  static constexpr float k_SlowTimeScale = 0.3f;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelStarted(int i_Level);
  void OnLevelFailed(int i_Level) {}
  void OnLevelFailedNoContinue(int i_Level);
  void OnLevelCompleted(int i_Level);
  void OnLevelLoaded(int i_Level);
  void OnContinueLevel(int i_Level);
  void OnHidePointReached(int i_Index);
  void RestoreTime();

  engine::Ref<::GameManager> m_GameManager;
  float m_TimeScale = 1.0f;
};

}  // namespace Project
