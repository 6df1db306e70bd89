/*
 * Puts remote switches in front of ad requests and passes the adapter's results on to storage and
 * listeners. A remote-configuration update drives InitMediation, which subscribes to the adapter's
 * events and schedules LateStart. Level ends arrive through the two TryShow methods and meet in
 * Pace, where separate counters share one pending flag. Results come back through the private
 * handlers, which update the stored totals and then raise this class's static events.
 */
#include "services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "services/Managers.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(AdsManager, engine::Behaviour) {
  AddSingletonFields(type);
  type.Field("DebugButtons", &AdsManager::DebugButtons);
}

namespace {
constexpr float kLateStartDelay = 1.5f;
const FirebaseRemoteConfig& Remote() { return RemoteConfigRecord(); }
}  // namespace

bool AdsManager::IsAdsMediationEnabled() const { return Remote().IsAdsEnabled.Value(); }
// Also false while ads are switched off remotely, even if the adapter holds a loaded ad.
bool AdsManager::IsInterstitialLoaded() const { return IsAdsMediationEnabled() && IronSourceMediation.IsInterstitialAvailable(); }
bool AdsManager::IsRewardVideoLoaded() const { return IsAdsMediationEnabled() && IronSourceMediation.IsRewardVideoAvailable(); }

void AdsManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add(this, &AdsManager::OnFirebaseRemotConfigUpdated);
  engine::Application::OnApplicationPause.Add(this, &AdsManager::OnApplicationPause);
}

// Takes back the subscriptions of OnAwakeEvent and InitMediation, since the events outlive this
// object. InitMediation may not have got past its checks, so some of these handlers may never have
// been added.
void AdsManager::OnDestroyEvent() {
  engine::Application::OnApplicationPause.Remove(this, &AdsManager::OnApplicationPause);
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(this, &AdsManager::OnFirebaseRemotConfigUpdated);
  if (AdMediationService* service = OutsideServices::Current().adMediation.get())
    service->onInterstitialAdReady.Remove(this, &AdsManager::ShowInterstitialOnLaunch);
  IronSourceRewardVideo::OnRewardVideoSuccess.Remove(this, &AdsManager::onRewardVideoSuccess);
  IronSourceInterstitial::OnInterstitialShown.Remove(this, &AdsManager::onInterstitialShown);
  IronSourceBanner::OnBannerShown.Remove(this, &AdsManager::onBannerShown);
}

void AdsManager::OnFirebaseRemotConfigUpdated(bool) { InitMediation(); }

void AdsManager::InitMediation() {
  // Configuration updates can repeat, but the adapter must start once. An update with ads off
  // leaves IsInit false, so a later one that turns them on still starts it.
  if (!IsAdsMediationEnabled() || IsInit) return;
  IsInit = true;
  if (Remote().InterstitalSessionStartEnabled.Value())
    if (AdMediationService* service = OutsideServices::Current().adMediation.get())
      service->onInterstitialAdReady.Add(this, &AdsManager::ShowInterstitialOnLaunch);
  IronSourceMediation.Init();
  IronSourceRewardVideo::OnRewardVideoSuccess.Add(this, &AdsManager::onRewardVideoSuccess);
  IronSourceInterstitial::OnInterstitialShown.Add(this, &AdsManager::onInterstitialShown);
  IronSourceBanner::OnBannerShown.Add(this, &AdsManager::onBannerShown);
  // The lambda holds a bare pointer to this object, so the call is linked to its lifetime.
  engine::Tween::DelayedCall(kLateStartDelay, [this] { LateStart(); }).SetLink(this);
}

void AdsManager::LateStart() {
  if (Remote().IsBannerEnabled.Value()) ShowBanner();
  if (Remote().IsInterstitialEnabled.Value()) LoadInterstitial();
  // Hook for derived classes, called after the first banner and interstitial requests have been
  // made.
  OnAdsMediationInitialized();
}

// Runs for one ready event only: it unsubscribes itself, so interstitials loaded later wait for
// the pacing. The switch is read again because its remote value may have changed since the
// subscription.
void AdsManager::ShowInterstitialOnLaunch() {
  if (Remote().InterstitalSessionStartEnabled.Value()) ShowInterstitial();
  if (AdMediationService* service = OutsideServices::Current().adMediation.get())
    service->onInterstitialAdReady.Remove(this, &AdsManager::ShowInterstitialOnLaunch);
}

void AdsManager::ShowBanner() {
  if (IsAdsMediationEnabled() && Remote().IsBannerEnabled.Value()) IronSourceMediation.ShowBanner();
}

// Hiding has no remote check, unlike showing, so a visible banner can still be taken down after
// ads are switched off.
void AdsManager::HideBanner() {
  IronSourceMediation.HideBanner();
  OnBannerHidden.Raise();
}

void AdsManager::DestroyBanner() {
  IronSourceMediation.DestroyBanner();
  OnBannerHidden.Raise();
}

void AdsManager::LoadInterstitial() {
  if (IsAdsMediationEnabled() && Remote().IsInterstitialEnabled.Value()) IronSourceMediation.LoadInterstitial();
}

void AdsManager::ShowInterstitial() {
  if (IsAdsMediationEnabled() && Remote().IsInterstitialEnabled.Value()) IronSourceMediation.ShowInterstitial();
}

void AdsManager::ShowRewardVideo(std::function<void(std::string)> i_RewardVideoSuccess, const std::string& i_PlacementId,
                                 std::function<void()> i_RewardVideoStart, std::function<void()> i_RewardVideoEnd) {
  // When either check returns, none of the three callbacks runs. The editor gets past the
  // reward-video switch but not the general ads switch.
  if (!IsAdsMediationEnabled()) return;
  if (!Remote().IsRewardVideosEnabled.Value() && !engine::Application::IsEditor()) return;
  IronSourceMediation.ShowRewardVideo(std::move(i_RewardVideoSuccess), i_PlacementId, std::move(i_RewardVideoStart),
                                      std::move(i_RewardVideoEnd));
}

// True means the event is used up, even if the pending ad is still not loaded; Pace then leaves
// its counter alone. The flag clears only once an ad was available to show.
bool AdsManager::PendingCheck() {
  if (!m_IsInterstitialPendingToShow) return false;
  if (IsInterstitialLoaded()) {
    ShowInterstitial();
    m_IsInterstitialPendingToShow = false;
  }
  return true;
}

// Counts one event. A negative counter means a new round, so a changed remote value takes effect
// only then. With a remote value of 3, the events take the counter from -1 through 3 to 2, then to
// 1, and the third finds 1 and is due. Showing an ad sets it back to -1.
void AdsManager::Pace(int& counter, int remoteCounter) {
  if (PendingCheck()) return;
  if (counter < 0) counter = remoteCounter;
  const int c = counter;
  counter = c - 1;
  if (c != 1) return;
  if (IsInterstitialLoaded()) {
    ShowInterstitial();
    counter = -1;
  } else {
    m_IsInterstitialPendingToShow = true;
  }
}

void AdsManager::TryShowInterstitialOnGameOver() {
  if (!Remote().IsInterstitialEnabled.Value()) return;
  const int remoteCounter = Remote().InterstitialGameOverCounter.Value();
  // Zero or less turns this trigger off entirely: a game over then does not serve a pending
  // interstitial either.
  if (remoteCounter <= 0) return;
  Pace(m_InterstitialnGameOverCounter, remoteCounter);
}

void AdsManager::TryShowInterstitialOnLevelCompleted() {
  if (!Remote().IsInterstitialEnabled.Value()) return;
  if (!Remote().InterstitialOnLevelComplete.Value()) return;
  // A remote value of 0 never makes an ad due here, as the counter goes from 0 to -1 without
  // meeting 1, but Pace can still serve a pending one.
  Pace(m_InterstitialnLevelCompleteCounter, Remote().InterstitialLevelCompleteCounter.Value());
}

void AdsManager::ShowTestSuite() {
  ++m_TestSuiteDebugCounterClick;
  if (m_TestSuiteDebugCounterClick < k_TestSuiteClicksToReveal) return;
  // The click count is kept when this check fails, so after the fifth press each further press
  // tries again. It restarts from 0 only after a reveal.
  if (!Remote().IsTestSuiteEnabled.Value() && !engine::Application::IsEditor()) return;
  if (DebugButtons) DebugButtons->SetActive(true);
  m_TestSuiteDebugCounterClick = 0;
  if (AnalyticsManager* analytics = Managers::Instance()->Analytics.Get()) analytics->LogEvent("TestSuite", "ShowingAdsDebugButtons", "None");
}

void AdsManager::onRewardVideoSuccess(std::string i_Placement) {
  if (StorageManager* storage = Managers::Instance()->Storage.Get()) {
    storage->SetTotalVideosWatched(storage->TotalVideosWatched() + 1);
    storage->SetTotalVideosWatchedInDay(storage->TotalVideosWatchedInDay() + 1);
  }
  // Raised after the totals are stored, so listeners read counts that include this video.
  OnRewardVideoSuccess.Raise(i_Placement);
}

void AdsManager::onInterstitialShown() {
  if (StorageManager* storage = Managers::Instance()->Storage.Get()) {
    storage->SetTotalInterstitialsWatched(storage->TotalInterstitialsWatched() + 1);
    storage->SetTotalInterstitialViewedInDay(storage->TotalInterstitialViewedInDay() + 1);
  }
  OnInterstitialShown.Raise();
}

}  // namespace QuorvaneSDKSlim
