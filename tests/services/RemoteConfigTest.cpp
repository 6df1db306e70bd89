// Remote configuration: the in-app defaults, the fetch outcomes and the copy into the store,
// with bad server values, and the stand-in's reading of a fetched document.
#include "services/local/LocalRemoteConfig.h"
#include "tests/services/OutsideWorld.h"

using namespace servicetest;
using engine::Prefs;
using Status = QuorvaneSDKSlim::RemoteConfigService::FetchStatus;
using Reason = QuorvaneSDKSlim::RemoteConfigService::FailureReason;

namespace {
// Runs the real bootstrap against a substitute remote service and checks which settings end up in
// force. A test picks the fetch's status, reason and server values, lets the managers start,
// completes the fetch by hand and reads the settings through the current managers. The preference
// store outlives each simulated launch within a test, so values copied by one launch are the
// cached values of the next. Record needs a bootstrap to have run first, since it reads through
// the managers pointer.
class RemoteConfig : public OutsideWorld {
 protected:
  // A launch whose one fetch ends as given; returns the outcomes the subscribers heard.
  std::vector<bool> Launch(Status status, Reason reason, std::map<std::string, std::string> server = {}) {
    runtime.DestroyAllImmediate();
    InstallServices();
    remote->status = status;
    remote->reason = reason;
    remote->server = std::move(server);
    managers = RealBootstrap();
    std::vector<bool> heard;
    QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddCallback(this, [&](bool ok) { heard.push_back(ok); });
    // These frames let the managers hand their defaults to the service and start the fetch. The
    // subscriber is already listening when Complete answers, so no outcome is missed.
    Run(0.2f);
    remote->Complete();
    // The callback writes to the local vector by reference, so it has to be gone before this
    // function returns.
    QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.RemoveOwner(this);
    return heard;
  }
  const QuorvaneSDKSlim::FirebaseRemoteConfig& Record() { return managers->RemoteSettings->FirebaseRemoteConfig; }
  QuorvaneSDKSlim::Managers* managers = nullptr;
};
}  // namespace

TEST_F(RemoteConfig, AFailedFetchOnAFreshInstallLeavesEveryReaderOnTheDefaults) {
  EXPECT_EQ(Launch(Status::Failure, Reason::Error, {{"IsBannerEnabled", "true"}}), std::vector<bool>{false});
  const auto& r = Record();
  EXPECT_EQ(r.ConfigVersion.Value(), "0.1");
  EXPECT_EQ(r.MaxContinueAmount.Value(), 1);
  EXPECT_TRUE(r.IsAdsEnabled.Value());
  EXPECT_FALSE(r.IsBannerEnabled.Value());
  EXPECT_FALSE(r.IsInterstitialEnabled.Value());
  EXPECT_EQ(r.InterstitialGameOverCounter.Value(), 5);
  EXPECT_TRUE(r.IsRewardVideosEnabled.Value());
  // The banner's false above could also come from a stored value; the absent key shows that it is
  // the default, and that the server's "true" was not written despite being on offer.
  EXPECT_FALSE(Prefs::HasKey("IsBannerEnabled"));  // nothing was copied
  EXPECT_EQ(managers->GameManager->MaxContinueCounter, 1);
  EXPECT_TRUE(managers->Ads->IsInit);  // a failed fetch still starts the ads
}

TEST_F(RemoteConfig, AFetchedValueIsInForceFromTheStartOfTheNextLaunch) {
  Launch(Status::Success, Reason::None, {{"ConfigVersion", "2.0"}, {"MaxContinueAmount", "3"}, {"IsBannerEnabled", "true"}});
  EXPECT_EQ(Record().MaxContinueAmount.Value(), 3);
  // The next launch, before its fetch answers: the cached values and the defaults built from them.
  runtime.DestroyAllImmediate();
  // Done by hand rather than through Launch because the fetch must stay unanswered: whatever the
  // record shows from here on can only come from the store.
  InstallServices();
  managers = RealBootstrap();
  EXPECT_EQ(Record().ConfigVersion.Value(), "2.0");
  EXPECT_TRUE(Record().IsBannerEnabled.Value());
  Run(0.2f);
  // The cached 3 replaces the built-in default of 1 in what the service is given, so a service
  // with no newer value answers with the cached one.
  EXPECT_EQ(remote->defaults["MaxContinueAmount"], "3");
  EXPECT_EQ(remote->defaults["IsBannerEnabled"], "true");
}

TEST_F(RemoteConfig, AThrottledFetchCopiesTheServicesValuesAgainAndReportsFalse) {
  Prefs::SetInt("MaxContinueAmount", 4);
  EXPECT_EQ(Launch(Status::Failure, Reason::Throttled), std::vector<bool>{false});
  // The in-app defaults the service answers with are the cached values.
  EXPECT_EQ(Record().MaxContinueAmount.Value(), 4);
  // On a fresh store this key exists only if the copy ran, which sets a throttled fetch apart from
  // one failing with Error, where nothing is written. The outcome heard is false in both cases.
  EXPECT_EQ(Prefs::GetString("ConfigVersion", "absent"), "0.1");
}

TEST_F(RemoteConfig, TextThatIsNotANumberKeepsTheCachedNumber) {
  Launch(Status::Success, Reason::None, {{"MaxContinueAmount", "3"}});
  // A word, a fraction, an empty text, a leading space and a number too large for a 32-bit int.
  // The cached 3 differs from the default of 1, so a fall back to the default would show.
  for (const char* bad : {"three", "3.5", "", " 3", "99999999999"}) {
    SCOPED_TRACE(bad);
    Launch(Status::Success, Reason::None, {{"MaxContinueAmount", bad}, {"InterstitialGameOverCounter", "2"}});
    EXPECT_EQ(Record().MaxContinueAmount.Value(), 3);
    EXPECT_EQ(Record().InterstitialGameOverCounter.Value(), 2);  // the next value is still copied
  }
}

TEST_F(RemoteConfig, TextThatIsNotABooleanEndsTheCopyAtItsKey) {
  // Stores values that differ from the defaults (false and 5), so that keys the next copy doesn't
  // reach can be told from keys reset to their defaults.
  Launch(Status::Success, Reason::None, {{"IsInterstitialEnabled", "true"}, {"InterstitialGameOverCounter", "7"}});
  const std::vector<bool> heard = Launch(Status::Success, Reason::None,
                                         {{"ConfigVersion", "3.1"}, {"MaxContinueAmount", "2"}, {"IsAdsEnabled", "false"},
                                          {"IsBannerEnabled", "maybe"}, {"IsInterstitialEnabled", "false"},
                                          {"InterstitialGameOverCounter", "1"}});
  // The outcome tells how the fetch went, not how far the copy got. The copy follows its own key
  // order: version, continue amount and ads are taken, the banner's "maybe" stops it, and the two
  // interstitial keys keep what the first launch stored.
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(Record().ConfigVersion.Value(), "3.1");
  EXPECT_EQ(Record().MaxContinueAmount.Value(), 2);
  EXPECT_FALSE(Record().IsAdsEnabled.Value());
  EXPECT_FALSE(Record().IsBannerEnabled.Value());             // previous (default) value
  EXPECT_TRUE(Record().IsInterstitialEnabled.Value());        // previous value, not the server's
  EXPECT_EQ(Record().InterstitialGameOverCounter.Value(), 7);  // later keys untouched
}

TEST_F(RemoteConfig, TheStandInReadsAJsonObjectOfTextValues) {
  struct Case {
    const char* document;
    bool accepted;
    std::map<std::string, std::string> values;
    // How many entries of an accepted document are left out; in the second case these are Nested,
    // List and Null.
    size_t skipped;
  };
  const Case cases[] = {
      {R"({"ConfigVersion":"1.2","IsAdsEnabled":"true"})", true, {{"ConfigVersion", "1.2"}, {"IsAdsEnabled", "true"}}, 0},
      // numbers and booleans are taken as their text; other kinds are left out with a note
      {R"({"MaxContinueAmount":3,"IsAdsEnabled":false,"Nested":{"a":1},"List":[1],"Null":null})", true,
       {{"MaxContinueAmount", "3"}, {"IsAdsEnabled", "false"}}, 3},
      {R"(not json)", false, {}, 0},
      {R"(["ConfigVersion","1.2"])", false, {}, 0},
      {R"("just text")", false, {}, 0},
      {"", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    std::string error;
    std::vector<std::string> skipped;
    // Being valid JSON is not enough: an array or a bare string at the top level is refused like
    // broken text. A refusal gives no value and must explain itself in error.
    auto values = QuorvaneSDKSlim::local::LocalRemoteConfig::ParseDocument(c.document, error, skipped);
    EXPECT_EQ(values.has_value(), c.accepted);
    if (values) {
      EXPECT_EQ(*values, c.values);
    }
    else EXPECT_FALSE(error.empty());
    EXPECT_EQ(skipped.size(), c.skipped);
  }
}

TEST_F(RemoteConfig, TheStandInsBooleanReadingRefusesOtherText) {
  QuorvaneSDKSlim::local::LocalRemoteConfig config("", false, 1);
  OutsideValues defaults;
  // Each text is stored under itself as the key, so asking for "maybe" reads the value "maybe". No
  // fetch is made, so the answers come from these defaults.
  for (const char* text : {"true", "TRUE", "1", "false", "0", "maybe", "2"}) defaults.Set(text, std::string(text));
  config.SetDefaults(defaults);
  EXPECT_EQ(config.BooleanValue("true"), true);
  EXPECT_EQ(config.BooleanValue("TRUE"), true);
  EXPECT_EQ(config.BooleanValue("1"), true);
  EXPECT_EQ(config.BooleanValue("false"), false);
  EXPECT_EQ(config.BooleanValue("0"), false);
  // An empty optional keeps unreadable text apart from a real false. "2" is refused too: only 1
  // and 0 count among the numbers tried here.
  EXPECT_EQ(config.BooleanValue("maybe"), std::nullopt);
  EXPECT_EQ(config.BooleanValue("2"), std::nullopt);
}
