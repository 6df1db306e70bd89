// The analytics layer: start-up order, the fan-out to each service with its parameter shapes,
// the launch report, and what follows a reported level.
#include "services/InteractionManager.h"
#include "tests/services/OutsideWorld.h"

using namespace servicetest;
using QuorvaneSDKSlim::eAnalyticsServices;
using QuorvaneSDKSlim::kv;
using engine::Prefs;
using Strings = std::vector<std::string>;

using Analytics = OutsideWorld;

// Runs the real start-up against recorded outside services and checks what reaches each of them,
// and when. Firebase's readiness opens the way to the launch event and to the remote fetch, and
// the ads wait for the fetch; with the tracker alone, the launch event is timed from creation
// instead. Later tests clear the start-up traffic first, then log events, report levels or raise
// ad events and compare the recorded lines. Those comparisons depend on order, so the time that is
// run before clearing matters.
TEST_F(Analytics, WithFirebaseReadyTheLaunchEventComesTwoSecondsLaterAndTheFetchStarts) {
  InstallServices(0.5f);
  RealBootstrap();
  Run(0.4f);
  EXPECT_EQ(remote->fetches, 0);
  Run(0.2f);  // ready at 0.5 s: crash reporter id, then the fetch
  EXPECT_EQ(Outside("Outside.CrashReporter.SetUserId").size(), 1u);
  EXPECT_EQ(remote->fetches, 1);
  Run(1.8f);
  EXPECT_TRUE(Outside("Outside.Firebase.LogEvent [\"LogAppLaunchEvent\"").empty());
  Run(0.3f);  // 2 s after readiness
  EXPECT_EQ(Outside("Outside.Firebase.LogEvent [\"LogAppLaunchEvent\"").size(), 1u);
  // The user properties follow the launch event.
  EXPECT_EQ(Outside("Outside.Firebase.SetUserProperty").size(), 2u);
}

TEST_F(Analytics, WithOnlyTheTrackerThereIsNoFetchNoAdsAndTheLaunchGoesToItTwoSecondsAfterCreation) {
  InstallServices();
  QuorvaneSDKSlim::Managers* managers = RealBootstrap(eAnalyticsServices::GoogleAnalytics);
  // Nothing has to become ready here, so the delay counts from creation: no event at 1.9 s, one by
  // 2.1 s.
  Run(1.9f);
  EXPECT_TRUE(Outside("Outside.GoogleAnalytics.LogEvent").empty());
  Run(0.2f);
  const Strings launch = Outside("Outside.GoogleAnalytics.LogEvent [\"LogAppLaunchEvent\"");
  ASSERT_EQ(launch.size(), 1u);
  EXPECT_NE(launch[0].find("\"GameLaunch: 1 HighScoreLevel: 0 TotalAttempts: 0 TotalVideosWatched: 0 FbIds:   Installed: 2026-03-14 10:00:00 (Days: 0) Config: 0.1\""),
            std::string::npos)
      << launch[0];
  // Five more seconds give a late fetch, ad start or call to another service the chance to show
  // itself.
  Run(5);
  EXPECT_TRUE(Outside("Outside.Firebase.").empty());
  EXPECT_TRUE(Outside("Outside.Facebook.").empty());
  EXPECT_EQ(remote->fetches, 0);
  // The ads start on a remote result, so without a fetch they stay uninitialised and the mediation
  // is never called.
  EXPECT_FALSE(managers->Ads->IsInit);
  EXPECT_TRUE(mediation->calls.empty());
}

TEST_F(Analytics, AFirebaseThatIsNotAvailableLeavesTheLaunchWithoutLaunchEventFetchOrAds) {
  InstallServices(0.1f, {}, "missing");
  QuorvaneSDKSlim::Managers* managers = RealBootstrap();
  // Runs well past the point where a launch event would be due, 0.1 s for readiness plus 2 s.
  Run(5);
  EXPECT_EQ(remote->fetches, 0);
  EXPECT_FALSE(managers->Ads->IsInit);
  // The tracker needs no Firebase of its own, yet the launch event is held back from it too.
  EXPECT_TRUE(Outside("Outside.GoogleAnalytics.LogEvent [\"LogAppLaunchEvent\"").empty());
  EXPECT_TRUE(Outside("Outside.CrashReporter").empty());
}

TEST_F(Analytics, EachServiceGetsTheEventInItsOwnShape) {
  InstallServices(0.1f, {"1111"});
  QuorvaneSDKSlim::Managers* managers = RealBootstrap();
  // Past readiness at 0.1 s but short of the launch event at 2.1 s, so after the clear only the
  // events logged below are in the record.
  Run(0.3f);
  outside.clear();
  QuorvaneSDKSlim::AnalyticsManager& analytics = *managers->Analytics;

  analytics.LogRateUsEvent(std::string("Yes"));
  managers->GameManager->LevelRank = 7;
  managers->GameManager->LevelStarted();
  kv empty;
  empty.key = "Nothing";
  empty.ClearValues();
  // One real number, one record without a value and one bool cover the conversions. The value 9
  // reaches only the tracker; the other two services get no trace of it.
  analytics.LogEvent("Mixed", "Act", "Lab", 9, {kv("Real", 2.5), empty, kv("Flag", true)});

  // The exact list also fixes the order of the fan-out: Firebase, then the tracker, then Facebook,
  // for each event in turn.
  EXPECT_EQ(outside, (Strings{
                         // no parameters: one parameter named after the action, valued with the label
                         R"(Outside.Firebase.LogEvent ["RateUs",[["Yes","None"]]])",
                         R"(Outside.GoogleAnalytics.LogEvent ["RateUs","Yes","None",0])",
                         // label "None": category = action
                         R"(Outside.Facebook.LogAppEvent ["RateUs",null,[["RateUs","Yes"]]])",
                         R"(Outside.Firebase.LogEvent ["LevelStarted",[["CurrentScore",0],["HighScore",0],["CurrentLevel",7],["HighScoreLevel",7]]])",
                         R"(Outside.GoogleAnalytics.LogEvent ["LevelStarted","LevelId","7",0])",
                         // another label: action = label, then the parameters
                         R"(Outside.Facebook.LogAppEvent ["LevelStarted",null,[["LevelId","7"],["CurrentScore",0],["HighScore",0],["CurrentLevel",7],["HighScoreLevel",7]]])",
                         // a record with no flag is dropped; a bool travels as its text
                         R"(Outside.Firebase.LogEvent ["Mixed",[["Real",2.5],["Flag","True"]]])",
                         R"(Outside.GoogleAnalytics.LogEvent ["Mixed","Act","Lab",9])",
                         R"(Outside.Facebook.LogAppEvent ["Mixed",null,[["Act","Lab"],["Real",2.5],["Flag","True"]]])",
                     }));
}

TEST_F(Analytics, TheFacebookAppIdsOfTheLaunchEvent) {
  struct Case {
    Strings ids;
    std::string appIds, summaryPart;
  };
  // At most two ids are reported, so 333 is dropped. The summary keeps two places with a space
  // after each, which is why no id leaves three spaces before Installed, one id leaves two and two
  // ids leave one.
  for (const Case& c : {Case{{}, "", "FbIds:   Installed"}, Case{{"111"}, "111", "FbIds: 111  Installed"},
                        Case{{"111", "222", "333"}, "111 222", "FbIds: 111 222 Installed"}}) {
    SCOPED_TRACE(c.appIds);
    runtime.DestroyAllImmediate();
    outside.clear();
    InstallServices(0.1f, c.ids);
    RealBootstrap();
    Run(2.3f);
    const Strings launch = Outside("Outside.Firebase.LogEvent [\"LogAppLaunchEvent\"");
    ASSERT_EQ(launch.size(), 1u);
    // The closing quote is part of the search, so a third id or a trailing space would fail it.
    EXPECT_NE(launch[0].find("[\"FacebookAppIds\",\"" + c.appIds + "\"]"), std::string::npos) << launch[0];
    const Strings summary = Outside("Outside.GoogleAnalytics.LogEvent [\"LogAppLaunchEvent\"");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_NE(summary[0].find(c.summaryPart), std::string::npos) << summary[0];
  }
}

namespace {
// Stands in for the rate-us offer and writes down the level it was asked for. The log must be set
// before a level is completed, because it is used without a null check.
struct RecordingInteraction : QuorvaneSDKSlim::InteractionManager {
  std::vector<std::string>* log = nullptr;
  void TryShowRateUsOnGameOver(int level) override { log->push_back("RateUs:" + std::to_string(level)); }
};
}  // namespace

TEST_F(Analytics, AReportedCompletionIsLoggedThenPacedForAnInterstitialThenOffersRateUs) {
  InstallServices();
  QuorvaneSDKSlim::Managers* managers = RealBootstrap();
  auto* interaction = engine::GameObject::Create("Interaction")->AddComponent<RecordingInteraction>();
  managers->InteractionManager = interaction;
  // These values are set after the bootstrap but before the fetch completes, in time for the ads
  // to start with them.
  Prefs::SetInt("IsInterstitialEnabled", 1);
  Prefs::SetInt("InterstitialOnLevelComplete", 1);
  Prefs::SetInt("InterstitialLevelCompleteCounter", 1);
  Run(0.2f);
  remote->Complete();  // a failed fetch still starts the ads
  mediation->interstitialReady = true;

  // Three sources write to this one list: the trace sink, the mediation and the interaction
  // manager. That makes their relative order visible.
  Strings order;
  interaction->log = &order;
  mediation->shownLog = &order;
  QuorvaneSDKSlim::local::SetTraceSink([&](const std::string& event, const nlohmann::json& args) {
    // Only Firebase's copy is taken, so an event sent to several services appears once.
    if (event == "Outside.Firebase.LogEvent") order.push_back(args[0].get<std::string>());
  });
  mediation->calls.clear();
  managers->GameManager->LevelRank = 2;
  managers->GameManager->LevelStarted();
  managers->GameManager->LevelCompleted();
  EXPECT_EQ(order, (Strings{"LevelStarted", "LevelCompleted", "Interstitial", "RateUs:2"}));

  // The remote switch turns the offer off.
  Prefs::SetInt("IsRateUsEnabled", 0);
  order.clear();
  managers->GameManager->LevelCompleted();
  EXPECT_EQ(order, (Strings{"LevelCompleted"}));
}

TEST_F(Analytics, ShownAdsBecomeAdShowEvents) {
  InstallServices();
  RealBootstrap();
  Run(0.3f);
  outside.clear();
  // The ads manager's static events are raised directly, so no ad has to run. Only the reward
  // carries a placement, which arrives as Place.
  QuorvaneSDKSlim::AdsManager::OnBannerShown.Raise();
  QuorvaneSDKSlim::AdsManager::OnInterstitialShown.Raise();
  QuorvaneSDKSlim::AdsManager::OnRewardVideoSuccess.Raise("Revive");
  EXPECT_EQ(Outside("Outside.Firebase.LogEvent"),
            (Strings{R"(Outside.Firebase.LogEvent ["ad_show",[["Type","banner"]]])",
                     R"(Outside.Firebase.LogEvent ["ad_show",[["Type","interstitial"]]])",
                     R"(Outside.Firebase.LogEvent ["ad_show",[["Type","reward"],["Place","Revive"]]])"}));
}
