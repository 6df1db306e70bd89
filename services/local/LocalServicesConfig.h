#pragma once
// The one file that sets up the local stand-ins of the outside services (--services FILE of the
// simulator and the desktop program; see docs/services.md). Every field is optional; without a
// file every analytics service is on and ready, there is no remote configuration address (so
// the fetch fails) and the ad network fills every request.
#include <optional>
#include <string>
#include <vector>

namespace QuorvaneSDKSlim::local {

struct LocalServicesConfig {
  struct Analytics {
    bool on = true;
    float readyAfter = 0.1f;        // seconds until readiness is reported
    std::string status = "available";  // Firebase: the dependency check's answer
  };
  Analytics firebase, googleAnalytics, facebook;
  std::vector<std::string> facebookAppIds;
  bool crashReporter = true;

  std::string remoteUrl;          // http, https or file; empty: every fetch fails
  bool remoteThrottled = false;   // every fetch is refused as throttled
  float remoteTimeoutSeconds = 10.0f;

  enum class Fill { Fill, NoFill };
  // One outcome per load request; after the list, the last one holds. Empty: always fill.
  std::vector<Fill> fill;
  float loadLatency = 0.5f;            // seconds from a load request to its answer
  float interstitialSeconds = 3.0f;    // an interstitial closes by itself after this
  float rewardedSeconds = 5.0f;        // a rewarded video runs this long
  bool rewardedWatchedToEnd = true;    // false: the viewer closes it early, without reward
  // false: the desktop program shows full-screen ads and the player closes them.
  bool actByItself = true;

  std::string crossPromotionVideoUrl;  // http, https or file: the promotional video as Base64 text

  // Reads the file; nullopt with `error` naming the file and the problem when it is not usable.
  static std::optional<LocalServicesConfig> Load(const std::string& path, std::string& error);
  static std::optional<LocalServicesConfig> Parse(const std::string& text, std::string& error);
};

}  // namespace QuorvaneSDKSlim::local
