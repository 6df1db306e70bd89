#pragma once
// The only code that talks to the ad mediation service. Owned by the ads manager, which applies
// the remote switches and pacing; this turns its requests into service calls.
#include <memory>
#include <string>

#include "services/IronSourceBanner.h"
#include "services/IronSourceInterstitial.h"
#include "services/IronSourceRewardVideo.h"

namespace QuorvaneSDKSlim {

class IronSourceMediation {
 public:
  bool GDPRConsent = true;
  std::unique_ptr<IronSourceBanner> Banner = std::make_unique<IronSourceBanner>();
  std::unique_ptr<IronSourceInterstitial> Interstitial = std::make_unique<IronSourceInterstitial>();
  std::unique_ptr<IronSourceRewardVideo> RewardVideo = std::make_unique<IronSourceRewardVideo>();

  // App keys from the service layer's settings asset; empty when it cannot be read.
  std::string AndroidAppId() const;
  std::string AppleAppId() const;
  std::string IronSourcePlatformAppId() const { return AndroidAppId(); }

  void Init();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowRewardVideo(IronSourceRewardVideo::SuccessCallback i_RewardVideoSuccess, const std::string& i_PlacementId = "None",
                       IronSourceRewardVideo::Callback i_RewardVideoStart = {},
                       IronSourceRewardVideo::Callback i_RewardVideoEnd = {});
  bool IsInterstitialAvailable() const;
  bool IsRewardVideoAvailable() const;
  void OnApplicationPause(bool i_Pause);
};

}  // namespace QuorvaneSDKSlim
