/*
 * Shows interstitials through the ad mediation service, and mutes the game's sound from the moment
 * one opens until it closes. Closing an ad requests the next one, so that a later show can find it
 * ready. When a show finds nothing ready, a counter and a growing threshold decide whether to ask
 * for a load again.
 */
#include "services/IronSourceInterstitial.h"

#include <algorithm>

#include "services/OutsideServices.h"
#include "services/Utils.h"

namespace QuorvaneSDKSlim {

namespace {
AdMediationService* Service() { return OutsideServices::Current().adMediation.get(); }
}  // namespace

IronSourceInterstitial::~IronSourceInterstitial() {
  if (AdMediationService* service = Service()) {
    service->onInterstitialAdOpened.Remove(this, &IronSourceInterstitial::onInterstitialAdOpened);
    service->onInterstitialAdClosed.Remove(this, &IronSourceInterstitial::onInterstitialAdClosed);
    service->onInterstitialAdShowSucceeded.Remove(this, &IronSourceInterstitial::onInterstitialAdShowSucceeded);
  }
}

void IronSourceInterstitial::Init() {
  if (AdMediationService* service = Service()) {
    service->onInterstitialAdOpened.Add(this, &IronSourceInterstitial::onInterstitialAdOpened);
    service->onInterstitialAdClosed.Add(this, &IronSourceInterstitial::onInterstitialAdClosed);
    service->onInterstitialAdShowSucceeded.Add(this, &IronSourceInterstitial::onInterstitialAdShowSucceeded);
  }
}

void IronSourceInterstitial::LoadInterstitial() {
  if (AdMediationService* service = Service()) service->LoadInterstitial();
}

void IronSourceInterstitial::ShowInterstitial() {
  AdMediationService* service = Service();
  if (!service) return;
  // A successful show leaves the counter and the threshold as they are, so the back-off carries on
  // where it stood.
  if (service->IsInterstitialReady()) {
    service->ShowInterstitial(AndroidPlacementId);
    return;
  }
  ++m_NoFillCounter;
  if (m_NoFillCounter < m_NoFillCounterValue) return;
  service->LoadInterstitial();
  m_NoFillCounter = 0;
  // The threshold runs 0, 1, 2, 3 and stays at 3, so after the load on failed attempt 4 the next
  // ones come on attempts 7 and 10.
  m_NoFillCounterValue = std::clamp(m_NoFillCounterValue + 1, 0, 3);
}

void IronSourceInterstitial::onInterstitialAdOpened() { Utils::MuteAllAudioSources(); }

void IronSourceInterstitial::onInterstitialAdClosed() {
  LoadInterstitial();
  Utils::UnMuteAllAudioSources();
}

}  // namespace QuorvaneSDKSlim
