#pragma once
// The services outside the program that the service layer talks to: analytics services, the
// crash reporter, the remote configuration service and the ad mediation service. Each is an
// interface here; services/local/ has stand-ins that behave like the real ones as the game sees
// them, and a real SDK would plug in behind the same interface.
//
// - Completions and notifications are delivered on the main thread, never inside the call that
//   started them.
// - A service that is not installed is absent (null): the layer above skips it silently, as it
//   does a service that is switched off.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace QuorvaneSDKSlim {

// One typed value of an analytics parameter or a remote default.
using OutsideValue = std::variant<std::string, int64_t, double, bool>;
// Name and value pairs in the order they were added; a repeated name replaces its value.
class OutsideValues {
 public:
  void Clear() { entries_.clear(); }
  void Set(const std::string& name, OutsideValue value);
  const std::vector<std::pair<std::string, OutsideValue>>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<std::string, OutsideValue>> entries_;
};

class FirebaseAnalyticsService {
 public:
  virtual ~FirebaseAnalyticsService() = default;
  // Result "available" when the service can be used; any other text is a failure.
  virtual void CheckAndFixDependencies(std::function<void(const std::string& status)> done) = 0;
  virtual void LogEvent(const std::string& name, const OutsideValues& parameters) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

class CrashReporterService {
 public:
  virtual ~CrashReporterService() = default;
  virtual void SetUserId(const std::string& id) = 0;
};

class GoogleAnalyticsTracker {
 public:
  virtual ~GoogleAnalyticsTracker() = default;
  virtual void LogEvent(const std::string& category, const std::string& action, const std::string& label, int64_t value) = 0;
};

class FacebookService {
 public:
  virtual ~FacebookService() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> done) = 0;
  virtual void ActivateApp() = 0;
  // No value to sum is passed: the game never sends one.
  virtual void LogAppEvent(const std::string& name, const OutsideValues& parameters) = 0;
  // The app identifiers configured for the service, in order.
  virtual const std::vector<std::string>& AppIds() const = 0;
};

class RemoteConfigService {
 public:
  enum class FetchStatus { Success, Failure, Pending };
  enum class FailureReason { None, Invalid, Throttled, Error };

  virtual ~RemoteConfigService() = default;
  virtual bool IsDeveloperMode() const = 0;
  virtual void SetDeveloperMode(bool on) = 0;
  virtual void SetDefaults(const OutsideValues& defaults) = 0;
  // `cacheExpiration` in 100-nanosecond units.
  virtual void FetchAsync(int64_t cacheExpiration, std::function<void()> done) = 0;
  virtual FetchStatus LastFetchStatus() const = 0;
  virtual FailureReason LastFetchFailureReason() const = 0;
  virtual void ActivateFetched() = 0;
  // The active value: the activated fetched one, else the in-app default, else "".
  virtual std::string StringValue(const std::string& key) const = 0;
  // Empty when the text is not a boolean.
  virtual std::optional<bool> BooleanValue(const std::string& key) const = 0;
};

class AdMediationService {
 public:
  virtual ~AdMediationService() = default;
  virtual void SetConsent(bool consent) = 0;
  virtual void SetClientSideCallbacks(bool on) = 0;
  virtual void SetAdaptersDebug(bool on) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual void LoadBanner(const std::string& size, const std::string& position, const std::string& placement) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  // An empty placement shows the default placement.
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  engine::Event<> onBannerAdLoaded, onBannerAdLoadFailed, onBannerAdClicked, onBannerAdScreenPresented,
      onBannerAdScreenDismissed, onBannerAdLeftApplication;
  engine::Event<> onInterstitialAdReady, onInterstitialAdLoadFailed, onInterstitialAdShowSucceeded,
      onInterstitialAdShowFailed, onInterstitialAdClicked, onInterstitialAdOpened, onInterstitialAdClosed,
      onInterstitialAdRewarded;
  engine::Event<> onRewardedVideoAdOpened, onRewardedVideoAdClosed, onRewardedVideoAdStarted, onRewardedVideoAdEnded,
      onRewardedVideoAdShowFailed, onRewardedVideoAdClicked;
  engine::Event<bool> onRewardedVideoAvailabilityChanged;
  engine::Event<std::string> onRewardedVideoAdRewarded;  // the placement name
};

// The services in use. The simulator and the desktop program install the local stand-ins at
// start; tests install their own. Nothing installed: every service is absent.
struct OutsideServices {
  std::unique_ptr<FirebaseAnalyticsService> firebase;
  std::unique_ptr<CrashReporterService> crashReporter;
  std::unique_ptr<GoogleAnalyticsTracker> googleAnalytics;
  std::unique_ptr<FacebookService> facebook;
  std::unique_ptr<RemoteConfigService> remoteConfig;
  std::unique_ptr<AdMediationService> adMediation;
  // Where the promotion server serves its video as Base64 text, when the scene gives no address.
  std::string crossPromotionVideoUrl;

  static OutsideServices& Current();
  // Replaces every service (an empty set removes them all).
  static void Install(OutsideServices services);
};

}  // namespace QuorvaneSDKSlim
