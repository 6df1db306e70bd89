/*
 * Turns calls about levels and the shop into stored session counters, analytics reports and
 * events. Where a call does more than one of these, storage comes first and the event last, so
 * listeners find the counters already updated. Storage and analytics are looked up at each use and
 * skipped when null, while the events are raised regardless.
 */
#include "services/GameManagerBase.h"

#include <vector>

#include "services/AnalyticsManagerBase.h"
#include "services/Managers.h"
#include "services/RemoteSettingsManager.h"
#include "services/ServiceReflection.h"
#include "services/StorageManager.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(GameManagerBase, engine::Behaviour) { AddSingletonFields(type); }
QUORVANE_COMPONENT(GameManager, GameManagerBase) {}

namespace {
// Managers::Instance() creates the bootstrap when there is none, but the reference it holds may
// still be null, so callers test the result.
StorageManager* Storage() { return Managers::Instance()->Storage.Get(); }
AnalyticsManager* Analytics() { return Managers::Instance()->Analytics.Get(); }
}  // namespace

void GameManagerBase::OnEnable() { RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add(this, &GameManagerBase::OnFirebaseRemotConfigUpdated); }

void GameManagerBase::OnDisable() {
  // Must name the same object and method as the Add in OnEnable; otherwise the shared event would
  // keep calling a manager that is disabled or gone.
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(this, &GameManagerBase::OnFirebaseRemotConfigUpdated);
}

void GameManagerBase::LevelStarted() {
  // ReportProgress and ShopEvent read the level back from storage, not from LevelRank, so it has
  // to be stored here.
  if (StorageManager* storage = Storage()) storage->SetCurrentLevel(LevelRank);
  if (AnalyticsManager* analytics = Analytics()) analytics->LevelStarted();
  OnLevelStarted.Raise();
}

void GameManagerBase::LevelCompleted() {
  // Refills the continue allowance for the next level. Neither failure method does this, so
  // continues spent on a level stay spent when it is retried.
  MaxContinueCounter = CachedMaxContinueAmount();
  if (StorageManager* storage = Storage()) storage->SetGameWonSessionAttempts(storage->GameWonSessionAttempts() + 1);
  if (AnalyticsManager* analytics = Analytics()) analytics->LevelCompleted();
  OnLevelCompleted.Raise();
}

void GameManagerBase::LevelFailed() { OnLevelFailed.Raise(); }

void GameManagerBase::LevelFailedNoContinue() {
  if (StorageManager* storage = Storage()) storage->SetGameOverSessionAttempts(storage->GameOverSessionAttempts() + 1);
  if (AnalyticsManager* analytics = Analytics()) analytics->LevelFailed();
  OnLevelFailedNoContinue.Raise();
}

void GameManagerBase::LevelLoaded() { OnLevelLoaded.Raise(); }

void GameManagerBase::LevelContinue() {
  // The counter is not held at 0: an allowance of 1 drops to 0 on the first continue, and callers
  // must check it before asking for another.
  MaxContinueCounter -= 1;
  if (AnalyticsManager* analytics = Analytics()) analytics->LevelContinued();
  OnLevelContinue.Raise();
}

void GameManagerBase::ReportProgress(int i_Progress, const std::string& i_EventTitle) {
  StorageManager* storage = Storage();
  // The title becomes the parameter's key: a progress of 40 with the default title is sent as
  // LevelProgress=40 beside CurrentLevel, which is 0 without storage.
  const std::vector<kv> parameters{kv("CurrentLevel", int64_t(storage ? storage->CurrentLevel() : 0)),
                                   kv(i_EventTitle, int64_t(i_Progress))};
  if (AnalyticsManager* analytics = Analytics()) analytics->LogLevelProgress(parameters);
  OnLevelProgress.Raise(i_Progress);
}

void GameManagerBase::ShopEvent(int i_ItemName, const std::string& i_ShopEvent) {
  StorageManager* storage = Storage();
  const std::vector<kv> parameters{kv("CurrentLevel", int64_t(storage ? storage->CurrentLevel() : 0)),
                                   kv(i_ShopEvent, int64_t(i_ItemName))};
  // Shop events share the progress call, so only the key tells them apart, as in ItemPurchased=3
  // for item 3.
  if (AnalyticsManager* analytics = Analytics()) analytics->LogLevelProgress(parameters);
  OnGameShopEvent.Raise(i_ShopEvent, i_ItemName);
}

// The flag is ignored because the allowance comes from the cached value either way. An update in
// the middle of a level also gives back continues already spent.
void GameManagerBase::OnFirebaseRemotConfigUpdated(bool) { MaxContinueCounter = CachedMaxContinueAmount(); }

}  // namespace QuorvaneSDKSlim
