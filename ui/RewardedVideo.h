#pragma once
// Asks the ads manager for a rewarded video, with only a success callback (placement "", no
// start or end callback). Nothing happens, and the callback is never called, when there is no
// ads manager or it cannot show rewarded videos.
#include <functional>
#include <string>

class RewardedVideo {
 public:
  using SuccessCallback = std::function<void(const std::string& i_NetworkName)>;
  static void Show(SuccessCallback i_OnSuccess);
  // Requests made in this run, for tools and tests.
  static int RequestCount();
};
