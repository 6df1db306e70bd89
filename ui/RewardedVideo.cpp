#include "ui/RewardedVideo.h"

#include "services/AdsManager.h"

namespace {
int g_Requests = 0;

// The ads manager gains its rewarded video with the ad mediation layer; until a build has it,
// a request shows nothing.
template <class Ads>
void Request(Ads* i_Ads, RewardedVideo::SuccessCallback& i_OnSuccess) {
  if constexpr (requires { i_Ads->ShowRewardVideo(i_OnSuccess, std::string(), std::function<void()>(), std::function<void()>()); }) {
    if (i_Ads) i_Ads->ShowRewardVideo(std::move(i_OnSuccess), "", {}, {});
  }
}
}  // namespace

void RewardedVideo::Show(SuccessCallback i_OnSuccess) {
  ++g_Requests;
  Request(QuorvaneSDKSlim::AdsManager::Instance(), i_OnSuccess);
}

int RewardedVideo::RequestCount() { return g_Requests; }
