#pragma once
// The rewarded-video format of the ad mediation adapter: keeps the callbacks of the pending
// request until the service reports the reward and the close.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace QuorvaneSDKSlim {

class IronSourceRewardVideo {
 public:
  static constexpr const char* k_RewardVideoRevivePlacementId = "Revive";
  static constexpr const char* k_RewardVideoDiamondPlacementId = "Get_Gem";
  static constexpr const char* k_RewardVideoSkipLevelPlacementId = "Skip_level";
  static constexpr const char* k_RewardVideoStartFromHighscorePlacementId = "Start_from_highscore";
  static constexpr const char* k_None = "None";
  // The network name handed to the success callback.
  static constexpr const char* k_NetworkName = "LocalMediation";

  using SuccessCallback = std::function<void(std::string)>;
  using Callback = std::function<void()>;

 private:
  SuccessCallback m_RewardVideoSuccess;
  Callback m_RewardVideoStart;
  Callback m_RewardVideoEnd;

 public:
  static inline engine::Event<std::string> OnRewardVideoSuccess;

 private:
  std::string m_RewardVideoPlacement = k_None;

 public:
  ~IronSourceRewardVideo();
  void Init();
  void ShowRewardVideo(SuccessCallback i_RewardVideoSuccess, const std::string& i_PlacementId = k_None,
                       Callback i_RewardVideoStart = {}, Callback i_RewardVideoEnd = {});
  const std::string& PendingPlacement() const { return m_RewardVideoPlacement; }

 private:
  void onRewardedVideoAdRewarded(std::string i_Placement);
  void onRewardedVideoAdClosed();
  void onRewardedVideoAdOpened();
};

}  // namespace QuorvaneSDKSlim
