// The service layer's game manager: session counters, continue allowance, analytics calls and
// its own events.
#include "services/RemoteSettingsManager.h"
#include "tests/services/ServiceWorld.h"

using namespace servicetest;
using engine::Prefs;
using Strings = std::vector<std::string>;

namespace {
// Checks how the game manager's level calls change the storage counters, call analytics and raise
// events, and in what order. A listener turns the events into text in one shared list, so order
// and arguments are compared in a single assertion. The tests run the manager inside a full
// bootstrap, through remote updates that reload the continue allowance, and alone without storage
// or analytics.
struct ServiceEvents {
  Strings seen;
  void Attach(QuorvaneSDKSlim::GameManager& gm) {
    // The callback captures `this` and writes to `seen`, so the recorder has to be alive whenever
    // one of these events is raised.
    auto plain = [this](engine::Event<>& e, const char* name) { e.AddCallback(this, [this, name] { seen.push_back(name); }); };
    plain(gm.OnLevelContinue, "OnLevelContinue");
    plain(gm.OnLevelStarted, "OnLevelStarted");
    plain(gm.OnLevelCompleted, "OnLevelCompleted");
    plain(gm.OnLevelLoaded, "OnLevelLoaded");
    plain(gm.OnLevelFailed, "OnLevelFailed");
    plain(gm.OnLevelFailedNoContinue, "OnLevelFailedNoContinue");
    gm.OnLevelProgress.AddCallback(this, [this](int p) { seen.push_back("OnLevelProgress:" + std::to_string(p)); });
    gm.OnGameShopEvent.AddCallback(this, [this](std::string name, int item) {
      seen.push_back("OnGameShopEvent:" + name + ":" + std::to_string(item));
    });
  }
};
}  // namespace

using ServiceGameManager = ServiceWorld;

TEST_F(ServiceGameManager, LevelEventsKeepTheCountersCallAnalyticsAndRaiseTheirOwnEvents) {
  QuorvaneSDKSlim::Managers* managers = Bootstrap();
  QuorvaneSDKSlim::GameManager& gm = *managers->GameManager;
  QuorvaneSDKSlim::StorageManager& storage = *managers->Storage;
  ServiceEvents events;
  events.Attach(gm);
  // Analytics reads the storage values at the moment it logs, so they must be set before.
  Strings levelSeenByAnalytics;
  // The level is read inside the call, not after the flow, so a LevelStarted logged before storage
  // was updated would show up as "LevelStarted:0".
  analytics->onCall = [&](const std::string& call) { levelSeenByAnalytics.push_back(call + ":" + std::to_string(storage.CurrentLevel())); };
  Prefs::SetInt("MaxContinueAmount", 2);

  gm.LevelLoaded();
  // LevelRank is the input of LevelStarted: the 4 becomes the current level and, being above the
  // stored 0, the highest level as well.
  gm.LevelRank = 4;
  gm.LevelStarted();
  EXPECT_EQ(storage.CurrentLevel(), 4);
  EXPECT_EQ(storage.HighScoreLevel(), 4);
  gm.LevelFailed();
  gm.LevelContinue();
  EXPECT_EQ(gm.MaxContinueCounter, -1);  // nothing loaded the allowance yet
  gm.LevelFailedNoContinue();
  // LevelFailed ran earlier too, yet one attempt is counted: a failure that can still be continued
  // is not a game over. The single LevelFailed analytics entry also comes from this call, which is
  // why it follows LevelContinued in the list.
  EXPECT_EQ(storage.GameOverSessionAttempts(), 1);
  EXPECT_EQ(storage.TotalAttempts(), 1);
  gm.LevelCompleted();
  // Completing the level loads the allowance: the -1 left by the continue is replaced with the
  // stored 2, not added to it.
  EXPECT_EQ(gm.MaxContinueCounter, 2);
  EXPECT_EQ(storage.GameWonSessionAttempts(), 1);
  gm.ReportProgress(3, "CheckPoint");
  gm.ShopEvent(12);

  EXPECT_EQ(events.seen, (Strings{"OnLevelLoaded", "OnLevelStarted", "OnLevelFailed", "OnLevelContinue",
                                  "OnLevelFailedNoContinue", "OnLevelCompleted", "OnLevelProgress:3",
                                  "OnGameShopEvent:ItemPurchased:12"}));
  // Progress and shop reports go out as "LogLevelProgress" events of the current level.
  EXPECT_EQ(levelSeenByAnalytics, (Strings{"LevelStarted:4", "LevelContinued:4", "LevelFailed:4", "LevelCompleted:4",
                                           "LogLevelProgress|LevelId|4:4", "LogLevelProgress|LevelId|4:4"}));
}

TEST_F(ServiceGameManager, TheAllowanceIsReloadedOnEveryRemoteUpdate) {
  QuorvaneSDKSlim::Managers* managers = Bootstrap();
  QuorvaneSDKSlim::GameManager& gm = *managers->GameManager;
  // The allowance is read again whichever flag the event carries. No key is stored yet, so this
  // round shows the default.
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
  EXPECT_EQ(gm.MaxContinueCounter, 1);  // the in-app default
  Prefs::SetInt("MaxContinueAmount", 5);
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
  EXPECT_EQ(gm.MaxContinueCounter, 5);
  gm.gameObject()->SetActive(false);  // unsubscribed while disabled
  Prefs::SetInt("MaxContinueAmount", 7);
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
  EXPECT_EQ(gm.MaxContinueCounter, 5);
}

TEST_F(ServiceGameManager, WithoutStorageOrAnalyticsTheEventsStillArrive) {
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<QuorvaneSDKSlim::GameManager>();
  ServiceEvents events;
  events.Attach(*gm);
  gm->LevelStarted();
  gm->LevelCompleted();
  gm->LevelFailedNoContinue();
  gm->ReportProgress(1);
  EXPECT_EQ(events.seen, (Strings{"OnLevelStarted", "OnLevelCompleted", "OnLevelFailedNoContinue", "OnLevelProgress:1"}));
  // The lookup made a bootstrap with no managers in it.
  EXPECT_EQ(QuorvaneSDKSlim::Managers::Instance()->gameObject()->name(), "[Singleton] QuorvaneSDKSlim.Managers");
}
