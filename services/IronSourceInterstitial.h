#pragma once
// The interstitial format of the ad mediation adapter. A show attempt with nothing ready backs
// off its reload requests: the 1st, 2nd and 4th failed attempts ask for a load, then every 3rd.
#include <string>

#include "engine/core/Event.h"

namespace QuorvaneSDKSlim {

class IronSourceInterstitial {
 public:
  static inline engine::Event<> OnInterstitialShown;
  std::string AndroidPlacementId = "interstitial_android";
  std::string IOSPlacementId = "interstitial_ios";

  ~IronSourceInterstitial();
  const std::string& PlatformPlacementId() const { return AndroidPlacementId; }
  void Init();
  void LoadInterstitial();
  void ShowInterstitial();

 private:
  void onInterstitialAdOpened();
  void onInterstitialAdClosed();
  void onInterstitialAdShowSucceeded() { OnInterstitialShown.Raise(); }

  int m_NoFillCounter = 0;
  int m_NoFillCounterValue = 0;
};

}  // namespace QuorvaneSDKSlim
