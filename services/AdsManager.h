#pragma once
// Decides when ads are shown. Waits for the first remote-configuration result, then initialises
// the mediation adapter once (when "IsAdsEnabled" is on); 1.5 s later the banner shows and the
// first interstitial loads. Every switch and counter is read afresh from its cached remote value.
//
// Interstitial pacing: each pacing step counts its own qualifying events down from the remote
// counter; the N-th event shows one. One that falls due with nothing loaded becomes pending and
// is retried on every later qualifying event of either kind, which then leaves its own counter.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/IronSourceMediation.h"
#include "services/Singleton.h"

namespace engine {
class GameObject;
}

namespace QuorvaneSDKSlim {

class AdsManager : public Singleton<AdsManager> {
 public:
  QuorvaneSDKSlim::IronSourceMediation IronSourceMediation;
  engine::Ref<engine::GameObject> DebugButtons;
  bool IsInit = false;
  static inline engine::Event<std::string> OnRewardVideoSuccess;
  static inline engine::Event<> OnInterstitialShown;
  static inline engine::Event<> OnBannerShown;
  static inline engine::Event<> OnBannerHidden;

  // Presses of the hidden control that reveal the developer ad buttons.
  static constexpr int k_TestSuiteClicksToReveal = 5;

 private:
  int m_TestSuiteDebugCounterClick = 0;
  bool m_IsInterstitialPendingToShow = false;
  int m_InterstitialnGameOverCounter = -1;
  int m_InterstitialnLevelCompleteCounter = -1;

 public:
  bool IsAdsMediationEnabled() const;
  bool IsInterstitialLoaded() const;
  bool IsRewardVideoLoaded() const;

  void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);
  void InitMediation();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowRewardVideo(std::function<void(std::string)> i_RewardVideoSuccess, const std::string& i_PlacementId = "",
                       std::function<void()> i_RewardVideoStart = {}, std::function<void()> i_RewardVideoEnd = {});
  void TryShowInterstitialOnGameOver();
  void TryShowInterstitialOnLevelCompleted();
  void ShowTestSuite();
  void InvokeOnInterstitialShown() { OnInterstitialShown.Raise(); }
  void InvokeOnBannerShown() { OnBannerShown.Raise(); }
  void InvokeOnBannerHidden() { OnBannerHidden.Raise(); }
  void TestShowBanner() { IronSourceMediation.ShowBanner(); }
  void TestHideBanner() { IronSourceMediation.HideBanner(); }
  void TestDestroyBanner() { IronSourceMediation.DestroyBanner(); }
  void TestLoadInterstitial() { IronSourceMediation.LoadInterstitial(); }
  void TestShowInterstitial() { IronSourceMediation.ShowInterstitial(); }
  void TestShowRewardVideo() { IronSourceMediation.ShowRewardVideo({}, "None"); }
  void OnApplicationPause(bool i_Pause) { IronSourceMediation.OnApplicationPause(i_Pause); }

  // For the developer tools and tests.
  int InterstitialGameOverCounterNow() const { return m_InterstitialnGameOverCounter; }
  int InterstitialLevelCompleteCounterNow() const { return m_InterstitialnLevelCompleteCounter; }
  bool IsInterstitialPendingToShow() const { return m_IsInterstitialPendingToShow; }

 protected:
  void OnAwakeEvent() override;
  void OnDestroyEvent() override;
  virtual void OnAdsMediationInitialized() {}
  virtual void ShowInterstitialOnLaunch();

 private:
  bool PendingCheck();
  void Pace(int& counter, int remoteCounter);
  void LateStart();
  void onRewardVideoSuccess(std::string i_Placement);
  void onInterstitialShown();
  void onBannerShown() { OnBannerShown.Raise(); }
};

}  // namespace QuorvaneSDKSlim
