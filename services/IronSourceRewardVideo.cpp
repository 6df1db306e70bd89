/*
 * Runs one rewarded-video request at a time, from the start callback through the reward to the
 * close. ShowRewardVideo stores the caller's callbacks, and the service's notifications later take
 * them out and call them once. The reward and the close arrive separately, each using up its own
 * callback. Sound is muted while the ad is open.
 */
#include "services/IronSourceRewardVideo.h"

#include "engine/platform/Application.h"
#include "services/OutsideServices.h"
#include "services/Utils.h"

namespace QuorvaneSDKSlim {

namespace {
AdMediationService* Service() { return OutsideServices::Current().adMediation.get(); }
}  // namespace

IronSourceRewardVideo::~IronSourceRewardVideo() {
  if (AdMediationService* service = Service()) {
    service->onRewardedVideoAdRewarded.Remove(this, &IronSourceRewardVideo::onRewardedVideoAdRewarded);
    service->onRewardedVideoAdClosed.Remove(this, &IronSourceRewardVideo::onRewardedVideoAdClosed);
    service->onRewardedVideoAdOpened.Remove(this, &IronSourceRewardVideo::onRewardedVideoAdOpened);
  }
}

void IronSourceRewardVideo::Init() {
  if (AdMediationService* service = Service()) {
    service->onRewardedVideoAdRewarded.Add(this, &IronSourceRewardVideo::onRewardedVideoAdRewarded);
    service->onRewardedVideoAdClosed.Add(this, &IronSourceRewardVideo::onRewardedVideoAdClosed);
    service->onRewardedVideoAdOpened.Add(this, &IronSourceRewardVideo::onRewardedVideoAdOpened);
  }
}

void IronSourceRewardVideo::ShowRewardVideo(SuccessCallback i_RewardVideoSuccess, const std::string& i_PlacementId,
                                            Callback i_RewardVideoStart, Callback i_RewardVideoEnd) {
  AdMediationService* service = Service();
  const bool editor = engine::Application::IsEditor();
  // A request that cannot be served leaves before anything is stored: none of its callbacks is
  // called, and those of an earlier request stay in place. The editor goes on even without a
  // service.
  if (!(service && service->IsRewardedVideoAvailable()) && !editor) return;
  m_RewardVideoSuccess = std::move(i_RewardVideoSuccess);
  m_RewardVideoStart = std::move(i_RewardVideoStart);
  m_RewardVideoEnd = std::move(i_RewardVideoEnd);
  // Runs before the ad is requested and before the new placement is stored, so PendingPlacement()
  // still gives the earlier one inside this callback.
  if (m_RewardVideoStart) m_RewardVideoStart();
  m_RewardVideoPlacement = i_PlacementId;
  m_RewardVideoStart = nullptr;
  // Both an empty id and "None" mean no particular placement, and reach the service as an empty
  // string.
  if (service) service->ShowRewardedVideo(i_PlacementId == "" || i_PlacementId == k_None ? std::string() : i_PlacementId);
  // In development the reward comes at once; the callback is forgotten then, so the service's
  // own reward notification cannot grant it a second time.
  if (editor && m_RewardVideoSuccess) {
    SuccessCallback success = std::move(m_RewardVideoSuccess);
    m_RewardVideoSuccess = nullptr;
    success(k_NetworkName);
  }
}

void IronSourceRewardVideo::onRewardedVideoAdRewarded(std::string) {
  // The callback is taken out first: it may start a new request.
  SuccessCallback success = std::move(m_RewardVideoSuccess);
  // A moved-from std::function is left in an unspecified state, so it is cleared explicitly to
  // keep a second notification from granting the reward again.
  m_RewardVideoSuccess = nullptr;
  if (success) success(k_NetworkName);
  // The event carries the placement remembered from the request; the one reported by the service
  // is ignored.
  OnRewardVideoSuccess.Raise(m_RewardVideoPlacement);
  m_RewardVideoPlacement = k_None;
}

void IronSourceRewardVideo::onRewardedVideoAdClosed() {
  // Only the end callback is used up here. The success callback stays stored, so a reward reported
  // after the close is still granted.
  Callback end = std::move(m_RewardVideoEnd);
  m_RewardVideoEnd = nullptr;
  if (end) end();
  Utils::UnMuteAllAudioSources();
}

void IronSourceRewardVideo::onRewardedVideoAdOpened() { Utils::MuteAllAudioSources(); }

}  // namespace QuorvaneSDKSlim
