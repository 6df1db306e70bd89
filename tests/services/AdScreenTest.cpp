// The local ad network with the player acting on its ads through the ad screen: fill outcomes
// per load, the house ad's countdown and close button, and a rewarded video that rewards only
// when it runs to its end.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "services/ExtensionMethods.h"
#include "services/local/LocalAdMediation.h"
#include "services/local/LocalAdScreen.h"
#include "tests/services/OutsideWorld.h"

using namespace servicetest;
using QuorvaneSDKSlim::local::LocalAdMediation;
using QuorvaneSDKSlim::local::LocalAdScreen;
using QuorvaneSDKSlim::local::LocalServicesConfig;
using Strings = std::vector<std::string>;

namespace {
class AdScreen : public OutsideWorld {
 protected:
  LocalAdMediation& Network(std::vector<LocalServicesConfig::Fill> fill = {}) {
    LocalServicesConfig config;
    config.fill = std::move(fill);
    config.loadLatency = 0.2f;
    config.interstitialSeconds = 2;
    config.rewardedSeconds = 3;
    config.actByItself = false;
    OutsideServices services;
    services.adMediation = std::make_unique<LocalAdMediation>(config);
    OutsideServices::Install(std::move(services));
    LocalAdMediation& network = *LocalAdMediation::Current();
    for (auto* e : {&network.onRewardedVideoAdRewarded}) e->AddCallback(this, [this](std::string p) { heard.push_back("rewarded:" + p); });
    network.onRewardedVideoAdClosed.AddCallback(this, [this] { heard.push_back("closed"); });
    network.onInterstitialAdClosed.AddCallback(this, [this] { heard.push_back("interstitial closed"); });
    screen = LocalAdScreen::Create();
    network.Init("key");
    return network;
  }
  engine::GameObject* Part(const char* name) {
    engine::Transform* found = QuorvaneSDKSlim::ExtensionMethods::FindDeepChild(screen->transform(), name);
    return found ? found->gameObject() : nullptr;
  }
  LocalAdScreen* screen = nullptr;
  Strings heard;
};
}  // namespace

TEST_F(AdScreen, EachLoadTakesTheNextFillOutcomeAndTheLastOneHolds) {
  using F = LocalServicesConfig::Fill;
  LocalAdMediation& network = Network({F::Fill, F::NoFill, F::Fill, F::NoFill});  // the first is the rewarded video's
  std::vector<bool> ready;
  for (int i = 0; i < 4; ++i) {
    network.LoadInterstitial();
    Run(0.3f);
    ready.push_back(network.interstitialReady());
    if (network.interstitialReady()) {
      network.ShowInterstitial("p");
      Run(0.1f);
      network.PlayerCloses();
    }
  }
  EXPECT_EQ(ready, (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(network.rewardedAvailable());
}

TEST_F(AdScreen, TheHouseAdCountsDownThenOffersItsCloseButton) {
  LocalAdMediation& network = Network();
  Run(0.3f);
  network.LoadInterstitial();
  Run(0.3f);
  network.ShowInterstitial("p");
  Run(0.5f);
  ASSERT_TRUE(Part("FullScreen"));
  EXPECT_TRUE(Part("FullScreen")->activeSelf());
  EXPECT_FALSE(Part("CloseButton")->activeSelf());
  Run(2);  // the player does nothing: it stays open with its close button
  EXPECT_TRUE(Part("FullScreen")->activeSelf());
  ASSERT_TRUE(Part("CloseButton")->activeSelf());
  Part("CloseButton")->GetComponent<engine::Button>()->onClick.Invoke();
  Run(0.1f);
  EXPECT_FALSE(Part("FullScreen")->activeSelf());
  EXPECT_EQ(heard, (Strings{"interstitial closed"}));
}

TEST_F(AdScreen, ARewardedVideoRewardsWhenItRunsToItsEndAndNotWhenClosedEarly) {
  LocalAdMediation& network = Network();
  Run(0.3f);
  ASSERT_TRUE(network.rewardedAvailable());
  network.ShowRewardedVideo("");
  Run(3.2f);
  EXPECT_EQ(heard, (Strings{"rewarded:DefaultRewardedVideo", "closed"}));
  EXPECT_FALSE(Part("FullScreen")->activeSelf());

  heard.clear();
  Run(0.3f);  // the next video has loaded
  network.ShowRewardedVideo("Revive");
  Run(1);
  ASSERT_TRUE(Part("CloseButton")->activeSelf());
  Part("CloseButton")->GetComponent<engine::Button>()->onClick.Invoke();
  Run(3);
  EXPECT_EQ(heard, (Strings{"closed"}));
}

TEST_F(AdScreen, ABrokenScreenTemplateLeavesAdsUnshownInsteadOfCrashing) {
  const std::filesystem::path shipped = engine::AssetDatabase::Default().root();
  const std::filesystem::path broken = std::filesystem::temp_directory_path() / ("tiptoe-adscreen-" + std::to_string(::getpid()));
  std::filesystem::create_directories(broken / "templates/ui");
  // It loads (it is a JSON object) but does not build: a child that is not an object.
  std::ofstream(broken / "templates/ui/ad_screen.json") << R"({"name": "AdScreen", "children": [5]})";
  engine::AssetDatabase::SetDefaultRoot(broken);
  Network();
  engine::AssetDatabase::SetDefaultRoot(shipped);
  std::filesystem::remove_all(broken);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Part("FullScreen"), nullptr);
  Run(1.0f);  // frames go on with nothing shown
}
