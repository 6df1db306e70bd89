#pragma once
// Local stand-in of the ad mediation service. Each load request takes the next fill outcome of
// the services file and answers after the load latency. A shown interstitial closes by itself
// after its time, and a rewarded video runs its length, then rewards (or is closed early,
// without reward) and closes, unless the desktop program shows them and the player acts.
// Rewarded videos load by themselves after initialisation and after each close, as mediation
// services do.
#include <optional>

#include "services/OutsideServices.h"
#include "services/local/LocalRecorder.h"
#include "services/local/LocalServicesConfig.h"

namespace QuorvaneSDKSlim::local {

class LocalAdMediation final : public AdMediationService, LocalRecorder {
 public:
  enum class FullScreen { None, Interstitial, RewardedVideo };
  static constexpr const char* k_DefaultRewardedPlacement = "DefaultRewardedVideo";

  explicit LocalAdMediation(const LocalServicesConfig& config);
  // The stand-in in use, or null when another service (or none) is installed.
  static LocalAdMediation* Current();

  void SetConsent(bool consent) override { Record("SetConsent", {consent}); }
  void SetClientSideCallbacks(bool on) override { Record("SetClientSideCallbacks", {on}); }
  void SetAdaptersDebug(bool on) override { Record("SetAdaptersDebug", {on}); }
  void ValidateIntegration() override { Record("ValidateIntegration"); }
  void SetUserId(const std::string& id) override { Record("SetUserId", {id}); }
  void Init(const std::string& appKey) override;
  void LoadBanner(const std::string& size, const std::string& position, const std::string& placement) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial(const std::string& placement) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(const std::string& placement) override;
  void OnApplicationPause(bool paused) override { Record("OnApplicationPause", {paused}); }

  // What the player does with an open full-screen ad (the desktop program).
  void PlayerCloses();
  // The rewarded video ran to its end.
  void VideoRanToEnd();

  FullScreen showing() const { return showing_; }
  float showingSeconds() const;
  float showingLength() const { return showing_ == FullScreen::RewardedVideo ? config_.rewardedSeconds : config_.interstitialSeconds; }
  bool bannerVisible() const { return bannerLoaded_ && bannerVisible_; }
  bool interstitialReady() const { return interstitialReady_; }
  bool interstitialLoading() const { return interstitialLoading_; }
  bool rewardedAvailable() const { return rewardedAvailable_; }
  bool actsByItself() const { return config_.actByItself; }
  void SetActsByItself(bool on) { config_.actByItself = on; }
  // Developer tools: the next load request fills (true) or fails (false) whatever the file says.
  void ForceNextLoad(std::optional<bool> fill) { forced_ = fill; }
  std::optional<bool> forcedNextLoad() const { return forced_; }

 private:
  bool NextFill();
  void LoadRewarded();
  void CloseFullScreen(bool rewarded);

  LocalServicesConfig config_;
  size_t loads_ = 0;
  std::optional<bool> forced_;
  bool initialized_ = false;
  bool bannerLoaded_ = false, bannerVisible_ = false;
  int bannerGeneration_ = 0;
  bool interstitialLoading_ = false, interstitialReady_ = false;
  bool rewardedLoading_ = false, rewardedAvailable_ = false;
  FullScreen showing_ = FullScreen::None;
  float shownAt_ = 0;
  int showGeneration_ = 0;  // ends timers of an ad that was closed early
  std::string rewardedPlacement_;
};

}  // namespace QuorvaneSDKSlim::local
