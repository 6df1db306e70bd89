/*
 * Gives service tests a fixture whose outside world is driven by hand. A test calls
 * InstallServices to hand fakes and local analytics to OutsideServices, then builds an adapter or
 * the whole bootstrap on top and steps frames with Run. The fakes never act by themselves: the
 * test sets readiness, raises the mediation events and completes fetches through the raw pointers
 * `mediation` and `remote`. Calls to the mediation land in its own `calls`, while traced analytics
 * land in `outside`. TearDown detaches the trace and replaces the services, after which those
 * pointers must not be used.
 */
#pragma once
// A service-layer world wired to outside services the test controls: a mediation service whose
// readiness the test sets and whose calls it records, a remote configuration service that
// answers a fetch with a chosen outcome and document, and the local analytics stand-ins whose
// every call lands in `outside` (their trace records).
#include <map>

#include "services/local/LocalAnalyticsServices.h"
#include "services/local/LocalRecorder.h"
#include "tests/services/ServiceWorld.h"

namespace servicetest {

using QuorvaneSDKSlim::OutsideServices;
using QuorvaneSDKSlim::OutsideValues;

// Calls are kept in order by name. Arguments are dropped except for the placement of a show call
// and the pause flag, which picks between two names. The two readiness queries leave no record, so
// tests can compare `calls` exactly without counting polls.
struct FakeMediation : QuorvaneSDKSlim::AdMediationService {
  std::vector<std::string> calls;
  bool interstitialReady = false;
  bool rewardedAvailable = false;
  // Not owned: the list must outlive its use here, and null switches the extra log off.
  std::vector<std::string>* shownLog = nullptr;  // also hears of each interstitial shown

  // Matches the whole record, so a show call is found only with its placement, as in
  // "ShowInterstitial:p".
  int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
  void SetConsent(bool) override { calls.push_back("SetConsent"); }
  void SetClientSideCallbacks(bool) override { calls.push_back("SetClientSideCallbacks"); }
  void SetAdaptersDebug(bool) override { calls.push_back("SetAdaptersDebug"); }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void SetUserId(const std::string&) override { calls.push_back("SetUserId"); }
  void Init(const std::string&) override { calls.push_back("Init"); }
  void LoadBanner(const std::string&, const std::string&, const std::string&) override { calls.push_back("LoadBanner"); }
  void DisplayBanner() override { calls.push_back("DisplayBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void DestroyBanner() override { calls.push_back("DestroyBanner"); }
  // Leaves interstitialReady alone; a test that wants the load to succeed sets the flag itself.
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  bool IsInterstitialReady() override { return interstitialReady; }
  void ShowInterstitial(const std::string& placement) override {
    calls.push_back("ShowInterstitial:" + placement);
    if (shownLog) shownLog->push_back("Interstitial");
    // Showing uses the ad up, so the test must set the flag again before another show. The
    // rewarded video's flag, by contrast, stays as the test left it.
    interstitialReady = false;
  }
  bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
  void ShowRewardedVideo(const std::string& placement) override { calls.push_back("ShowRewardedVideo:" + placement); }
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause" : "Resume"); }
};

struct FakeRemote : QuorvaneSDKSlim::RemoteConfigService {
  FetchStatus status = FetchStatus::Failure;
  FailureReason reason = FailureReason::Error;
  // `server` is what the test prepares, `active` is what lookups see after ActivateFetched, and
  // `defaults` fills in for keys that `active` lacks.
  std::map<std::string, std::string> server, defaults, active;
  int fetches = 0;
  std::function<void()> pending;

  bool IsDeveloperMode() const override { return false; }
  void SetDeveloperMode(bool) override {}
  void SetDefaults(const OutsideValues& values) override {
    for (const auto& [key, value] : values.entries())
      std::visit(
          [&, k = key](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Everything is stored as text. Booleans need their own branch because
            // std::to_string(true) gives "1", which BooleanValue would not recognise.
            if constexpr (std::is_same_v<V, std::string>) defaults[k] = v;
            else if constexpr (std::is_same_v<V, bool>) defaults[k] = v ? "true" : "false";
            else defaults[k] = std::to_string(v);
          },
          value);
  }
  // The completion waits for Complete(), as a real fetch answers later.
  void FetchAsync(int64_t, std::function<void()> done) override {
    ++fetches;
    // Only one completion is held: a second fetch before Complete() replaces the first, whose
    // callback then never runs.
    pending = std::move(done);
  }
  void Complete() {
    // The callback is moved into a local before it runs, so it may start another fetch without
    // overwriting the function being executed. Set status and reason beforehand if the callback
    // reads them.
    if (auto done = std::move(pending)) done();
  }
  FetchStatus LastFetchStatus() const override { return status; }
  FailureReason LastFetchFailureReason() const override { return reason; }
  // Replaces the active set as a whole, so a key that has disappeared from `server` falls back to
  // its default.
  void ActivateFetched() override { active = server; }
  std::string StringValue(const std::string& key) const override {
    if (auto it = active.find(key); it != active.end()) return it->second;
    auto it = defaults.find(key);
    return it == defaults.end() ? "" : it->second;
  }
  std::optional<bool> BooleanValue(const std::string& key) const override {
    // A key found nowhere reads as empty text and so counts as false. Other text, such as "1" or
    // "True", gives no value at all.
    const std::string text = StringValue(key);
    if (text == "true") return true;
    if (text == "false" || text.empty()) return false;
    return std::nullopt;
  }
};

class OutsideWorld : public ServiceWorld {
 protected:
  void SetUp() override {
    ServiceWorld::SetUp();
    // Each record is the event name, a space and the arguments as compact JSON, which is why
    // Outside() can select by the start of the text.
    QuorvaneSDKSlim::local::SetTraceSink([this](const std::string& event, const nlohmann::json& args) {
      outside.push_back(event + " " + args.dump());
    });
  }
  // The base world goes first, so objects destroyed there can still reach the services and the
  // sink. The sink captures this fixture and must be cleared before the fixture is gone.
  void TearDown() override {
    ServiceWorld::TearDown();
    QuorvaneSDKSlim::local::SetTraceSink({});
    OutsideServices::Install({});
  }

  // Installs the fakes and the analytics stand-ins (every one ready after `readyAfter`).
  void InstallServices(float readyAfter = 0.1f, std::vector<std::string> facebookIds = {}, std::string firebaseStatus = "available") {
    OutsideServices services;
    QuorvaneSDKSlim::local::LocalServicesConfig::Analytics analytics;
    analytics.readyAfter = readyAfter;
    analytics.status = std::move(firebaseStatus);
    services.firebase = std::make_unique<QuorvaneSDKSlim::local::LocalFirebaseAnalytics>(analytics);
    services.crashReporter = std::make_unique<QuorvaneSDKSlim::local::LocalCrashReporter>();
    services.googleAnalytics = std::make_unique<QuorvaneSDKSlim::local::LocalGoogleAnalytics>();
    services.facebook = std::make_unique<QuorvaneSDKSlim::local::LocalFacebook>(analytics, std::move(facebookIds));
    auto mediationOwned = std::make_unique<FakeMediation>();
    auto remoteOwned = std::make_unique<FakeRemote>();
    // The raw pointers are taken before ownership moves into the services. A second
    // InstallServices call points both at new fakes.
    mediation = mediationOwned.get();
    remote = remoteOwned.get();
    services.adMediation = std::move(mediationOwned);
    services.remoteConfig = std::move(remoteOwned);
    OutsideServices::Install(std::move(services));
  }

  // The bootstrap with the real service managers, in the order of the main scene.
  QuorvaneSDKSlim::Managers* RealBootstrap(QuorvaneSDKSlim::eAnalyticsServices which = QuorvaneSDKSlim::eAnalyticsServices::ALL) {
    using namespace QuorvaneSDKSlim;
    engine::GameObject* root = engine::GameObject::Create("Managers");
    auto* managers = root->AddComponent<Managers>();
    managers->Storage = engine::GameObject::Create("Storage", root->transform())->AddComponent<StorageManager>();
    engine::GameObject* analyticsObject = engine::GameObject::Create("Analytics", root->transform());
    analyticsObject->SetActive(false);  // so the scene data is in place before creation
    auto* analyticsManager = analyticsObject->AddComponent<AnalyticsManager>();
    analyticsManager->AnalyticsServices = which;
    managers->Analytics = analyticsManager;
    // Activation comes last, once the choice of services is set and the bootstrap already refers
    // to this manager.
    analyticsObject->SetActive(true);
    managers->Ads = engine::GameObject::Create("Ads", root->transform())->AddComponent<AdsManager>();
    managers->RemoteSettings = engine::GameObject::Create("RemoteSettings", root->transform())->AddComponent<RemoteSettingsManager>();
    managers->GameManager = engine::GameObject::Create("GameManager", root->transform())->AddComponent<GameManager>();
    return managers;
  }

  void Run(float seconds) {
    // Time is rounded up to whole frames: any positive duration runs at least one, and zero runs
    // none.
    for (float t = 0; t < seconds; t += kFrame) Frame();
  }
  // Outside records whose text starts with `prefix`.
  std::vector<std::string> Outside(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& r : outside)
      if (r.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
  }

  std::vector<std::string> outside;
  // Both pointers are null until InstallServices runs, and neither owns its fake.
  FakeMediation* mediation = nullptr;
  FakeRemote* remote = nullptr;
};

}  // namespace servicetest
