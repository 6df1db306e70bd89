/*
 * Asks the ad mediation service for one banner and remembers in a flag whether it was requested.
 * That flag makes ShowBanner choose between loading and displaying, and DestroyBanner clears it so
 * that the next show loads afresh. The service is looked up at every use, and its calls are
 * skipped when there is none.
 */
#include "services/IronSourceBanner.h"

#include "services/OutsideServices.h"

namespace QuorvaneSDKSlim {

namespace {
AdMediationService* Service() { return OutsideServices::Current().adMediation.get(); }
}  // namespace

IronSourceBanner::~IronSourceBanner() {
  // Init gave the service a pointer to this object, so it has to be withdrawn before the object
  // dies.
  if (AdMediationService* service = Service()) service->onBannerAdLoaded.Remove(this, &IronSourceBanner::onBannerAdLoaded);
}

void IronSourceBanner::Init() {
  if (AdMediationService* service = Service()) service->onBannerAdLoaded.Add(this, &IronSourceBanner::onBannerAdLoaded);
}

void IronSourceBanner::ShowBanner() {
  AdMediationService* service = Service();
  // Leaves before the flag is set, so the first show after a service appears still loads.
  if (!service) return;
  if (!m_IsBannerRequested) {
    m_IsBannerRequested = true;
    service->DestroyBanner();
    service->LoadBanner("BANNER", "BOTTOM", AndroidPlacementId);
  } else {
    service->DisplayBanner();
  }
}

void IronSourceBanner::HideBanner() {
  if (AdMediationService* service = Service()) service->HideBanner();
}

void IronSourceBanner::DestroyBanner() {
  if (AdMediationService* service = Service()) service->DestroyBanner();
  m_IsBannerRequested = false;
}

void IronSourceBanner::OnApplicationPause(bool i_Pause) {
  if (AdMediationService* service = Service()) service->OnApplicationPause(i_Pause);
}

}  // namespace QuorvaneSDKSlim
