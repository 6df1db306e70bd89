#pragma once
// The banner format of the ad mediation adapter.
#include <string>

#include "engine/core/Event.h"

namespace QuorvaneSDKSlim {

class IronSourceBanner {
 public:
  // Raised when the service reports a banner loaded.
  static inline engine::Event<> OnBannerShown;
  std::string AndroidPlacementId = "banner_android";
  std::string IOSPlacementId = "banner_ios";

  ~IronSourceBanner();
  const std::string& PlatformPlacementId() const { return AndroidPlacementId; }
  void Init();
  // First call after a destroy loads a banner at the bottom; later calls display it.
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void OnApplicationPause(bool i_Pause);
  bool IsBannerRequested() const { return m_IsBannerRequested; }

 private:
  void onBannerAdLoaded() { OnBannerShown.Raise(); }
  bool m_IsBannerRequested = false;
};

}  // namespace QuorvaneSDKSlim
