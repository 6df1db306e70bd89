#pragma once
// Which analytics services receive events (bit flags).
#include <cstdint>

namespace QuorvaneSDKSlim {

enum class eAnalyticsServices : int32_t {
  GoogleAnalytics = 4,
  Firebase = 8,
  GameAnalytics = 16,  // recognised; nothing is sent to it
  Facebook = 32,
  ALL = 60,
};

inline bool HasService(eAnalyticsServices set, eAnalyticsServices one) { return (int32_t(set) & int32_t(one)) != 0; }

}  // namespace QuorvaneSDKSlim
