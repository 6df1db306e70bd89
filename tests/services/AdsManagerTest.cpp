// The ads manager: start after the first remote result, the switches, interstitial pacing with
// its pending retry, the session-start interstitial and the rewarded video's gate.
#include "tests/services/OutsideWorld.h"

using namespace servicetest;
using engine::Prefs;
using Strings = std::vector<std::string>;

namespace {
// Builds the service stack with chosen remote values already cached, answers the fetch and hands
// the tests the resulting ads manager. Initialisation hangs on that answer, so no test sees a
// started manager before Started has completed the fetch. From there the tests report level
// outcomes or raise the mediation's events, and judge the manager by the calls the mediation
// recorded and by its own flags. FailuresThatShow turns that record into a list of the failures
// that produced an interstitial, which makes pacing rules easy to compare.
class Ads : public OutsideWorld {
 protected:
  // Ads started after a (failed) fetch, with the cached remote values given.
  QuorvaneSDKSlim::AdsManager& Started(std::initializer_list<std::pair<const char*, int>> cached = {}) {
    // The values go in before the services exist, so they are in place whenever start-up reads
    // them.
    for (const auto& [key, value] : cached) Prefs::SetInt(key, value);
    InstallServices();
    managers = RealBootstrap();
    // Gives start-up time to reach the fetch, so that Complete has a request to answer.
    Run(0.2f);
    remote->Complete();
    return *managers->Ads;
  }
  // Which of `count` level failures without continue showed an interstitial (1-based); the
  // interstitial is loaded when `loadedAt` says so for that failure.
  std::vector<int> FailuresThatShow(QuorvaneSDKSlim::AdsManager& ads, int count, const std::function<bool(int)>& loadedAt) {
    std::vector<int> shown;
    for (int i = 1; i <= count; ++i) {
      mediation->interstitialReady = loadedAt(i);
      // The record keeps growing over a test, so a show is credited to failure i only when the
      // count rises across this one call.
      const int before = mediation->Count("ShowInterstitial:interstitial_android");
      ads.TryShowInterstitialOnGameOver();
      if (mediation->Count("ShowInterstitial:interstitial_android") > before) shown.push_back(i);
    }
    return shown;
  }
  QuorvaneSDKSlim::Managers* managers = nullptr;
};
}  // namespace

// Without cached values both the banner and the interstitial are off, while the rewarded video
// depends on neither of those switches.
TEST_F(Ads, WithDefaultsOnlyThereIsNoBannerNoInterstitialButARewardedVideo) {
  QuorvaneSDKSlim::AdsManager& ads = Started();
  EXPECT_TRUE(ads.IsInit);
  EXPECT_EQ(mediation->Count("Init"), 1);
  Run(2);  // past the late start
  mediation->interstitialReady = true;
  // The comma runs both calls on each pass, so twenty events go by with an interstitial ready and
  // the switch alone holds it back.
  for (int i = 0; i < 10; ++i) ads.TryShowInterstitialOnGameOver(), ads.TryShowInterstitialOnLevelCompleted();
  EXPECT_EQ(mediation->Count("LoadBanner"), 0);
  EXPECT_EQ(mediation->Count("LoadInterstitial"), 0);
  EXPECT_EQ(mediation->Count("ShowInterstitial:interstitial_android"), 0);
  mediation->rewardedAvailable = true;
  ads.ShowRewardVideo([](std::string) {});
  EXPECT_EQ(mediation->Count("ShowRewardedVideo:"), 1);
}

TEST_F(Ads, TheLateStartShowsTheBannerAndLoadsAnInterstitialWhenSwitchedOn) {
  Started({{"IsBannerEnabled", 1}, {"IsInterstitialEnabled", 1}});
  // The two runs bracket the delay: nothing 1.4 s after Started, one banner and one interstitial
  // load by 1.6 s.
  Run(1.4f);
  EXPECT_EQ(mediation->Count("LoadBanner"), 0);
  Run(0.2f);
  EXPECT_EQ(mediation->Count("LoadBanner"), 1);
  EXPECT_EQ(mediation->Count("LoadInterstitial"), 1);
}

TEST_F(Ads, AdsSwitchedOffNeverInitialiseAndARewardedVideoCallsNothing) {
  QuorvaneSDKSlim::AdsManager& ads = Started({{"IsAdsEnabled", 0}});
  EXPECT_FALSE(ads.IsInit);
  mediation->rewardedAvailable = true;
  int calls = 0;
  // All three callbacks add to one counter, so a call to whichever of them makes the final check
  // fail.
  ads.ShowRewardVideo([&](std::string) { ++calls; }, "", [&] { ++calls; }, [&] { ++calls; });
  // The mediation's events are raised although no video ran, which shows that the refused request
  // left no callback waiting.
  mediation->onRewardedVideoAdRewarded.Raise("DefaultRewardedVideo");
  mediation->onRewardedVideoAdClosed.Raise();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(mediation->Count("ShowRewardedVideo:"), 0);
  // A later result with ads switched on still starts them.
  Prefs::SetInt("IsAdsEnabled", 1);
  // The switch is read again when a result arrives, so being off at the first result does not rule
  // out a later start.
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
  EXPECT_TRUE(ads.IsInit);
}

TEST_F(Ads, GameOverPacingWithACounterOfThree) {
  struct Case {
    const char* name;
    std::function<bool(int)> loadedAt;
    std::vector<int> shows;
  };
  const Case cases[] = {
      {"always loaded", [](int) { return true; }, {3, 6, 9}},
      // nothing at the 3rd: pending, shown at the 4th; the counter stayed at 0, so the 5th only
      // moves it to -1, the 6th reloads 3, and the next one comes on the 8th
      {"loaded from the 4th", [](int i) { return i >= 4; }, {4, 8}},
      {"never loaded", [](int) { return false; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs new managers, otherwise the counter and the pending state of the case before
    // would shift its numbers.
    runtime.DestroyAllImmediate();
    QuorvaneSDKSlim::AdsManager& ads = Started({{"IsInterstitialEnabled", 1}, {"InterstitialGameOverCounter", 3}});
    EXPECT_EQ(FailuresThatShow(ads, 9, c.loadedAt), c.shows);
  }
}

TEST_F(Ads, APendingInterstitialIsShownOnTheNextEventOfEitherKind) {
  QuorvaneSDKSlim::AdsManager& ads =
      Started({{"IsInterstitialEnabled", 1}, {"InterstitialGameOverCounter", 1}, {"InterstitialOnLevelComplete", 1}});
  ads.TryShowInterstitialOnGameOver();  // due, nothing loaded
  EXPECT_TRUE(ads.IsInterstitialPendingToShow());
  ads.TryShowInterstitialOnLevelCompleted();  // still nothing: stays pending, its counter untouched
  // Retrying the pending show must not also use up a level of this event's own pacing.
  EXPECT_EQ(ads.InterstitialLevelCompleteCounterNow(), -1);
  mediation->interstitialReady = true;
  ads.TryShowInterstitialOnLevelCompleted();
  EXPECT_FALSE(ads.IsInterstitialPendingToShow());
  EXPECT_EQ(mediation->Count("ShowInterstitial:interstitial_android"), 1);
}

// Zero means never, not every time: the switch is on and an interstitial is ready for all eight
// completions.
TEST_F(Ads, ALevelCompleteCounterOfZeroNeverShows) {
  QuorvaneSDKSlim::AdsManager& ads =
      Started({{"IsInterstitialEnabled", 1}, {"InterstitialOnLevelComplete", 1}, {"InterstitialLevelCompleteCounter", 0}});
  mediation->interstitialReady = true;
  for (int i = 0; i < 8; ++i) ads.TryShowInterstitialOnLevelCompleted();
  EXPECT_EQ(mediation->Count("ShowInterstitial:interstitial_android"), 0);
}

TEST_F(Ads, TheSessionStartInterstitialIsShownOnceOnTheFirstReadyNotification) {
  Started({{"IsInterstitialEnabled", 1}, {"InterstitalSessionStartEnabled", 1}});
  for (int i = 0; i < 3; ++i) {
    // Readiness is set again on each pass, so the second and third notifications lack nothing a
    // show needs and still bring none.
    mediation->interstitialReady = true;
    mediation->onInterstitialAdReady.Raise();
  }
  EXPECT_EQ(mediation->Count("ShowInterstitial:interstitial_android"), 1);
}

TEST_F(Ads, AShownInterstitialAndARewardAreCountedAndAnnounced) {
  Started({{"IsInterstitialEnabled", 1}});
  Strings heard;
  QuorvaneSDKSlim::AdsManager::OnInterstitialShown.AddCallback(this, [&] { heard.push_back("interstitial"); });
  QuorvaneSDKSlim::AdsManager::OnRewardVideoSuccess.AddCallback(this, [&](std::string p) { heard.push_back("reward:" + p); });
  // No show was requested here: the totals and the announcement follow the mediation's report of
  // success.
  mediation->onInterstitialAdShowSucceeded.Raise();
  mediation->rewardedAvailable = true;
  managers->Ads->ShowRewardVideo([](std::string) {}, "Revive");
  mediation->onRewardedVideoAdRewarded.Raise("Revive");
  // The events are static and the callbacks capture the local list, so they must be removed before
  // the test returns.
  QuorvaneSDKSlim::AdsManager::OnInterstitialShown.RemoveOwner(this);
  QuorvaneSDKSlim::AdsManager::OnRewardVideoSuccess.RemoveOwner(this);
  EXPECT_EQ(heard, (Strings{"interstitial", "reward:Revive"}));
  EXPECT_EQ(managers->Storage->TotalInterstitialsWatched(), 1);
  EXPECT_EQ(managers->Storage->TotalInterstitialViewedInDay(), 1);
  EXPECT_EQ(managers->Storage->TotalVideosWatched(), 1);
  EXPECT_EQ(managers->Storage->TotalVideosWatchedInDay(), 1);
}

TEST_F(Ads, TheProgramsPauseAndResumeReachTheBannerAndAResumeActivatesTheAppForFacebook) {
  Started();
  Run(2);
  // Start-up may already have activated the app, so the checks compare with this baseline.
  const size_t activations = Outside("Outside.Facebook.ActivateApp").size();
  engine::Application::OnApplicationPause.Raise(true);
  EXPECT_EQ(Outside("Outside.Facebook.ActivateApp").size(), activations);
  engine::Application::OnApplicationPause.Raise(false);
  EXPECT_EQ(Outside("Outside.Facebook.ActivateApp").size(), activations + 1);
  EXPECT_EQ(mediation->Count("Pause"), 1);
  EXPECT_EQ(mediation->Count("Resume"), 1);
}
