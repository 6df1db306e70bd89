/*
 * Simulates an ad service with a few flags and delayed callbacks: a load picks an outcome, and its
 * event is raised through Later. Interstitials and rewarded videos share one full-screen slot,
 * showing_, which a show call takes and CloseFullScreen frees. The closing comes either from the
 * timers started in the show calls or from outside, through PlayerCloses and VideoRanToEnd. Init
 * has to come first, since banner and interstitial loads fail until then. Two generation counters
 * let a timer notice that its banner or ad is gone.
 */
#include "services/local/LocalAdMediation.h"

#include "engine/core/Time.h"

namespace QuorvaneSDKSlim::local {

LocalAdMediation::LocalAdMediation(const LocalServicesConfig& config) : LocalRecorder("AdMediation"), config_(config) {}

LocalAdMediation* LocalAdMediation::Current() { return dynamic_cast<LocalAdMediation*>(OutsideServices::Current().adMediation.get()); }

// The call count is the position in config_.fill, and the last entry repeats for good. With the
// list fill, no-fill, the first call gives true and all later ones false. A forced outcome serves
// one call but still uses up its position. Banner, interstitial and rewarded loads draw from the
// same count, so the order of loading decides which of them gets which outcome.
bool LocalAdMediation::NextFill() {
  const size_t index = loads_++;
  if (forced_) {
    const bool fill = *forced_;
    forced_.reset();
    return fill;
  }
  if (config_.fill.empty()) return true;
  return config_.fill[std::min(index, config_.fill.size() - 1)] == LocalServicesConfig::Fill::Fill;
}

void LocalAdMediation::Init(const std::string& appKey) {
  Record("Init", {appKey});
  initialized_ = true;
  LoadRewarded();
}

void LocalAdMediation::LoadBanner(const std::string& size, const std::string& position, const std::string& placement) {
  Record("LoadBanner", {size, position, placement});
  // Before Init the && skips NextFill, so such a failed load uses up no outcome.
  const bool fill = initialized_ && NextFill();
  // A newer load outdates one still waiting as well, so of two quick calls just the second raises
  // an event.
  const int generation = ++bannerGeneration_;
  Later(config_.loadLatency, [this, fill, generation] {
    if (generation != bannerGeneration_) return;  // destroyed meanwhile
    if (!fill) {
      Record("onBannerAdLoadFailed");
      onBannerAdLoadFailed.Raise();
      return;
    }
    bannerLoaded_ = bannerVisible_ = true;
    Record("onBannerAdLoaded");
    onBannerAdLoaded.Raise();
  });
}

void LocalAdMediation::DisplayBanner() {
  Record("DisplayBanner");
  bannerVisible_ = true;
}

void LocalAdMediation::HideBanner() {
  Record("HideBanner");
  bannerVisible_ = false;
}

void LocalAdMediation::DestroyBanner() {
  Record("DestroyBanner");
  ++bannerGeneration_;
  bannerLoaded_ = bannerVisible_ = false;
}

void LocalAdMediation::LoadInterstitial() {
  Record("LoadInterstitial");
  if (interstitialLoading_ || interstitialReady_) return;  // one at a time, as the service keeps it
  interstitialLoading_ = true;
  const bool fill = initialized_ && NextFill();
  Later(config_.loadLatency, [this, fill] {
    interstitialLoading_ = false;
    if (!fill) {
      Record("onInterstitialAdLoadFailed");
      onInterstitialAdLoadFailed.Raise();
      return;
    }
    interstitialReady_ = true;
    Record("onInterstitialAdReady");
    onInterstitialAdReady.Raise();
  });
}

bool LocalAdMediation::IsInterstitialReady() {
  Record("IsInterstitialReady", {interstitialReady_});
  return interstitialReady_;
}

void LocalAdMediation::ShowInterstitial(const std::string& placement) {
  Record("ShowInterstitial", {placement});
  // Refuses when no ad is loaded or when either kind holds the slot; a loaded ad stays ready for a
  // later try.
  if (!interstitialReady_ || showing_ != FullScreen::None) {
    Later(0, [this] {
      Record("onInterstitialAdShowFailed");
      onInterstitialAdShowFailed.Raise();
    });
    return;
  }
  interstitialReady_ = false;
  showing_ = FullScreen::Interstitial;
  shownAt_ = engine::Time::realtimeSinceStartup();
  const int generation = ++showGeneration_;
  Later(0, [this] {
    Record("onInterstitialAdOpened");
    onInterstitialAdOpened.Raise();
    Record("onInterstitialAdShowSucceeded");
    onInterstitialAdShowSucceeded.Raise();
  });
  Later(config_.interstitialSeconds, [this, generation] {
    // Both conditions are read when the timer fires: turning actByItself off while the ad is open
    // leaves the closing to the player, and a changed generation keeps an old timer from closing
    // the next ad.
    if (generation == showGeneration_ && config_.actByItself) PlayerCloses();
  });
}

void LocalAdMediation::LoadRewarded() {
  // Keeps a repeated Init from starting a second load.
  if (rewardedLoading_ || rewardedAvailable_) return;
  rewardedLoading_ = true;
  Record("LoadRewardedVideo");
  const bool fill = NextFill();
  Later(config_.loadLatency, [this, fill] {
    rewardedLoading_ = false;
    if (!fill) {
      Record("onRewardedVideoAvailabilityChanged", {false});
      onRewardedVideoAvailabilityChanged.Raise(false);
      return;
    }
    rewardedAvailable_ = true;
    Record("onRewardedVideoAvailabilityChanged", {true});
    onRewardedVideoAvailabilityChanged.Raise(true);
  });
}

bool LocalAdMediation::IsRewardedVideoAvailable() {
  Record("IsRewardedVideoAvailable", {rewardedAvailable_});
  return rewardedAvailable_;
}

void LocalAdMediation::ShowRewardedVideo(const std::string& placement) {
  Record("ShowRewardedVideo", {placement});
  if (!rewardedAvailable_ || showing_ != FullScreen::None) {
    Later(0, [this] {
      Record("onRewardedVideoAdShowFailed");
      onRewardedVideoAdShowFailed.Raise();
    });
    return;
  }
  rewardedAvailable_ = false;
  rewardedPlacement_ = placement.empty() ? k_DefaultRewardedPlacement : placement;
  showing_ = FullScreen::RewardedVideo;
  shownAt_ = engine::Time::realtimeSinceStartup();
  const int generation = ++showGeneration_;
  Later(0, [this] {
    Record("onRewardedVideoAvailabilityChanged", {false});
    onRewardedVideoAvailabilityChanged.Raise(false);
    Record("onRewardedVideoAdOpened");
    onRewardedVideoAdOpened.Raise();
    Record("onRewardedVideoAdStarted");
    onRewardedVideoAdStarted.Raise();
  });
  // Acting by itself, a viewer who does not watch to the end closes at half the length.
  const float closesAt = config_.rewardedWatchedToEnd ? config_.rewardedSeconds : config_.rewardedSeconds * 0.5f;
  // With rewardedSeconds at 30, this fires after 30 seconds for a full view and after 15 for an
  // abandoned one.
  Later(closesAt, [this, generation] {
    if (generation != showGeneration_ || !config_.actByItself) return;
    if (config_.rewardedWatchedToEnd) VideoRanToEnd();
    else PlayerCloses();
  });
}

float LocalAdMediation::showingSeconds() const {
  return showing_ == FullScreen::None ? 0.0f : engine::Time::realtimeSinceStartup() - shownAt_;
}

void LocalAdMediation::VideoRanToEnd() {
  // Without this check, an end reported late or for an interstitial would run the close and its
  // events wrongly.
  if (showing_ != FullScreen::RewardedVideo) return;
  Record("onRewardedVideoAdEnded");
  onRewardedVideoAdEnded.Raise();
  CloseFullScreen(true);
}

void LocalAdMediation::PlayerCloses() {
  if (showing_ == FullScreen::None) return;
  CloseFullScreen(false);
}

// Frees the slot and changes the generation before raising anything, so handlers see no open ad
// and may show the next one, while this ad's pending timer finds itself outdated. For a video the
// reward event precedes the close event, and the reload starts last.
void LocalAdMediation::CloseFullScreen(bool rewarded) {
  const FullScreen was = showing_;
  showing_ = FullScreen::None;
  ++showGeneration_;
  if (was == FullScreen::Interstitial) {
    Record("onInterstitialAdClosed");
    onInterstitialAdClosed.Raise();
    return;
  }
  if (rewarded) {
    Record("onRewardedVideoAdRewarded", {rewardedPlacement_});
    onRewardedVideoAdRewarded.Raise(rewardedPlacement_);
  }
  Record("onRewardedVideoAdClosed");
  onRewardedVideoAdClosed.Raise();
  LoadRewarded();
}

}  // namespace QuorvaneSDKSlim::local
