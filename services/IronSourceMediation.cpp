/*
 * Sets up the ad mediation service and passes ad requests on to the objects for the three formats.
 * Init has to run before ads are requested, since it subscribes the formats to the service's
 * events and starts the service. Requests made while a format object is null are dropped.
 */
#include "services/IronSourceMediation.h"

#include "engine/platform/Application.h"
#include "services/GameSettings.h"
#include "services/OutsideServices.h"

namespace QuorvaneSDKSlim {

namespace {
AdMediationService* Service() { return OutsideServices::Current().adMediation.get(); }
}  // namespace

std::string IronSourceMediation::AndroidAppId() const {
  const GameSettings* settings = GameSettings::Load();
  return settings ? settings->IronSourceAndroidID : std::string();
}

std::string IronSourceMediation::AppleAppId() const {
  const GameSettings* settings = GameSettings::Load();
  return settings ? settings->IronSourceAppleID : std::string();
}

void IronSourceMediation::Init() {
  // The formats are normally built with this object; these lines replace one that was reset, so
  // the calls further down can use all three without a test.
  if (!Banner) Banner = std::make_unique<IronSourceBanner>();
  if (!Interstitial) Interstitial = std::make_unique<IronSourceInterstitial>();
  if (!RewardVideo) RewardVideo = std::make_unique<IronSourceRewardVideo>();
  AdMediationService* service = Service();
  if (!service) return;
  service->SetConsent(GDPRConsent);
  service->SetClientSideCallbacks(true);
  service->SetAdaptersDebug(false);
  service->ValidateIntegration();
  // The formats subscribe before the service is started, so that a notification raised during its
  // start already finds them listening.
  Banner->Init();
  Interstitial->Init();
  RewardVideo->Init();
  service->SetUserId(engine::Application::DeviceUniqueIdentifier());
  service->Init(AndroidAppId());
}

void IronSourceMediation::ShowBanner() {
  if (Banner) Banner->ShowBanner();
}
void IronSourceMediation::HideBanner() {
  if (Banner) Banner->HideBanner();
}
void IronSourceMediation::DestroyBanner() {
  if (Banner) Banner->DestroyBanner();
}
void IronSourceMediation::LoadInterstitial() {
  if (Interstitial) Interstitial->LoadInterstitial();
}
void IronSourceMediation::ShowInterstitial() {
  if (Interstitial) Interstitial->ShowInterstitial();
}
void IronSourceMediation::ShowRewardVideo(IronSourceRewardVideo::SuccessCallback i_RewardVideoSuccess, const std::string& i_PlacementId,
                                          IronSourceRewardVideo::Callback i_RewardVideoStart,
                                          IronSourceRewardVideo::Callback i_RewardVideoEnd) {
  // With no format object the callbacks are dropped uncalled, so a caller must not wait for the
  // end callback to carry on.
  if (RewardVideo)
    RewardVideo->ShowRewardVideo(std::move(i_RewardVideoSuccess), i_PlacementId, std::move(i_RewardVideoStart),
                                 std::move(i_RewardVideoEnd));
}

bool IronSourceMediation::IsInterstitialAvailable() const { return Service() && Service()->IsInterstitialReady(); }
// This can be false in the editor while ShowRewardVideo still grants the reward there, so code
// that checks it first will not reach that path.
bool IronSourceMediation::IsRewardVideoAvailable() const { return Service() && Service()->IsRewardedVideoAvailable(); }

void IronSourceMediation::OnApplicationPause(bool i_Pause) {
  // The banner hands the pause to the service shared by all three formats, so forwarding it
  // through one of them is enough.
  if (Banner) Banner->OnApplicationPause(i_Pause);
}

}  // namespace QuorvaneSDKSlim
