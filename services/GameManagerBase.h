#pragma once
// The service layer's side of the game flow: session level counters, the continue allowance,
// and the level events forwarded to analytics. Driven by the game's analytics bridge; raises
// events of its own without arguments.
#include <string>

#include "engine/core/Event.h"
#include "services/Singleton.h"

namespace QuorvaneSDKSlim {

class GameManager;

class GameManagerBase : public Singleton<QuorvaneSDKSlim::GameManager> {
 public:
  using GameEvent = engine::Event<>;
  using LevelProgress = engine::Event<int>;
  using InGameShopEvent = engine::Event<std::string, int>;

  GameEvent OnLevelContinue;
  GameEvent OnLevelStarted;
  GameEvent OnLevelCompleted;
  GameEvent OnLevelLoaded;
  GameEvent OnLevelFailed;
  GameEvent OnLevelFailedNoContinue;
  LevelProgress OnLevelProgress;
  InGameShopEvent OnGameShopEvent;
  int MaxContinueCounter = 0;
  // The level number being played; the bridge sets it before LevelStarted.
  int LevelRank = 0;

  virtual void LevelStarted();
  virtual void LevelCompleted();
  virtual void LevelFailed();
  virtual void LevelFailedNoContinue();
  virtual void LevelLoaded();
  virtual void LevelContinue();
  virtual void ReportProgress(int i_Progress, const std::string& i_EventTitle = "LevelProgress");
  virtual void ShopEvent(int i_ItemName, const std::string& i_ShopEvent = "ItemPurchased");

  void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);

  void OnEnable() override;
  void OnDisable() override;
};

class GameManager : public GameManagerBase {};

}  // namespace QuorvaneSDKSlim
