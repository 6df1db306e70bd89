// The mediation adapter: the interstitial's reload back-off, rewarded-video placements and
// callbacks, and the banner's load-then-display.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "services/IronSourceMediation.h"
#include "tests/services/OutsideWorld.h"

using namespace servicetest;
using QuorvaneSDKSlim::IronSourceMediation;
using QuorvaneSDKSlim::IronSourceRewardVideo;
using Strings = std::vector<std::string>;

namespace {
class Adapter : public OutsideWorld {
 protected:
  // The services are installed before Init, since the adapter talks to them from then on. Clearing
  // the record afterwards drops the calls made by Init, so each test compares only what it caused
  // itself.
  void SetUp() override {
    OutsideWorld::SetUp();
    InstallServices();
    adapter.Init();
    mediation->calls.clear();
  }
  IronSourceMediation adapter;
};
}  // namespace

// The gap between reloads grows by one and then holds at three: attempts 1, 2, 4, 7 and 10 reload,
// those between do nothing. Nothing becomes ready meanwhile, because the fake's load only records
// the call.
TEST_F(Adapter, ShowAttemptsWithNothingReadyRequestReloadsOnTheFirstSecondFourthAndSeventh) {
  std::vector<int> reloads;
  for (int attempt = 1; attempt <= 10; ++attempt) {
    const int before = mediation->Count("LoadInterstitial");
    adapter.ShowInterstitial();
    if (mediation->Count("LoadInterstitial") > before) reloads.push_back(attempt);
  }
  EXPECT_EQ(reloads, (std::vector<int>{1, 2, 4, 7, 10}));
  mediation->interstitialReady = true;
  adapter.ShowInterstitial();
  EXPECT_EQ(mediation->Count("ShowInterstitial:interstitial_android"), 1);
}

TEST_F(Adapter, RewardedPlacementsAndTheirReport) {
  struct Case {
    std::string asked, shown, reported;
  };
  // "None" is the case to watch: the network is asked for the empty placement, while listeners
  // still hear "None".
  for (const Case& c : {Case{"", "", ""}, Case{"None", "", "None"}, Case{"Revive", "Revive", "Revive"}}) {
    SCOPED_TRACE(c.asked);
    mediation->calls.clear();
    mediation->rewardedAvailable = true;
    // This starting text differs from each expected report, so a callback that never ran is not
    // mistaken for the empty report of the first case.
    std::string reported = "(none)";
    IronSourceRewardVideo::OnRewardVideoSuccess.AddCallback(this, [&](std::string p) { reported = p; });
    adapter.ShowRewardVideo([](std::string) {}, c.asked);
    // The argument is deliberately unlike any placement: the report must come from the request,
    // not from the network.
    mediation->onRewardedVideoAdRewarded.Raise("whatever the network says");
    // The event is static and the callback holds a reference to a string of this round, so it must
    // be removed before the string goes out of scope.
    IronSourceRewardVideo::OnRewardVideoSuccess.RemoveOwner(this);
    EXPECT_EQ(mediation->calls, (Strings{"ShowRewardedVideo:" + c.shown}));
    EXPECT_EQ(reported, c.reported);
  }
}

// Start runs inside ShowRewardVideo, success on the reward and end on the close. The first pair of
// events uses the request up, so the second pair calls none of them again, and its reward is
// announced under "None" instead of "Revive".
TEST_F(Adapter, ARewardThenACloseCallEachCallbackOnceAndALateRewardOnlyAnnounces) {
  mediation->rewardedAvailable = true;
  Strings calls;
  adapter.ShowRewardVideo([&](std::string network) { calls.push_back("success:" + network); }, "Revive",
                          [&] { calls.push_back("start"); }, [&] { calls.push_back("end"); });
  EXPECT_EQ(calls, (Strings{"start"}));
  Strings announced;
  IronSourceRewardVideo::OnRewardVideoSuccess.AddCallback(this, [&](std::string p) { announced.push_back(p); });
  mediation->onRewardedVideoAdRewarded.Raise("x");
  mediation->onRewardedVideoAdClosed.Raise();
  mediation->onRewardedVideoAdRewarded.Raise("x");  // no new request
  mediation->onRewardedVideoAdClosed.Raise();
  IronSourceRewardVideo::OnRewardVideoSuccess.RemoveOwner(this);
  EXPECT_EQ(calls, (Strings{"start", std::string("success:") + IronSourceRewardVideo::k_NetworkName, "end"}));
  EXPECT_EQ(announced, (Strings{"Revive", "None"}));
}

// The start callback must stay silent too, and no show call may reach the network. The two events
// raised afterwards prove that the request was not kept for later.
TEST_F(Adapter, NoVideoAvailableDropsTheRequestWithoutAnyCallback) {
  int calls = 0;
  adapter.ShowRewardVideo([&](std::string) { ++calls; }, "", [&] { ++calls; }, [&] { ++calls; });
  mediation->onRewardedVideoAdRewarded.Raise("x");
  mediation->onRewardedVideoAdClosed.Raise();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(mediation->calls.empty());
}

// Success is counted before any network event is raised, so it comes from within ShowRewardVideo.
// The reward raised afterwards finds nothing left to grant.
TEST_F(Adapter, InDevelopmentTheRewardComesAtOnceAndIsNotGrantedTwice) {
  engine::Application::SetEditor(true);
  int successes = 0;
  adapter.ShowRewardVideo([&](std::string) { ++successes; });  // nothing available: development shows anyway
  EXPECT_EQ(successes, 1);
  mediation->onRewardedVideoAdRewarded.Raise("x");
  EXPECT_EQ(successes, 1);
}

// The expected record reads in steps: the first ShowBanner gives DestroyBanner and LoadBanner, the
// second gives DisplayBanner, the adapter's DestroyBanner gives one more, and the last ShowBanner
// starts again with DestroyBanner and LoadBanner.
TEST_F(Adapter, TheBannerLoadsOnceThenDisplaysAndLoadsAgainAfterADestroy) {
  adapter.ShowBanner();
  adapter.ShowBanner();
  adapter.DestroyBanner();
  adapter.ShowBanner();
  EXPECT_EQ(mediation->calls, (Strings{"DestroyBanner", "LoadBanner", "DisplayBanner", "DestroyBanner", "DestroyBanner", "LoadBanner"}));
}

TEST_F(Adapter, FullScreenAdsMuteTheGameWhileOpenAndAskForTheNextInterstitialOnClose) {
  auto clip = engine::AudioClip::FromSamples("tone", 1, 1000, std::vector<int16_t>(10000, 100));
  auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
  music->SetClip(clip.get());
  music->Play();
  struct Case {
    const char* name;
    // Pointers to the fake's events let one loop body drive both kinds of ad.
    engine::Event<>* opened;
    engine::Event<>* closed;
  };
  for (const Case& c : {Case{"interstitial", &mediation->onInterstitialAdOpened, &mediation->onInterstitialAdClosed},
                        Case{"rewarded video", &mediation->onRewardedVideoAdOpened, &mediation->onRewardedVideoAdClosed}}) {
    SCOPED_TRACE(c.name);
    c.opened->Raise();
    EXPECT_TRUE(music->mute());
    c.closed->Raise();
    EXPECT_FALSE(music->mute());
  }
  // The count covers both rounds: closing the interstitial asks for the next one, closing the
  // rewarded video does not.
  EXPECT_EQ(mediation->Count("LoadInterstitial"), 1);
}
