#pragma once
// The record of remote values with their keys and in-app defaults (see ManagersBase.h for what
// is built so far: the values read and write their cached copies; nothing is fetched yet).
#include "services/FirebaseRemoteValues.h"

namespace QuorvaneSDKSlim {

class FirebaseRemoteConfigBase {
 public:
  virtual ~FirebaseRemoteConfigBase() = default;

  bool IsDeveloperMode = false;
  int FetchTimeSpanHours = 12;
  FirebaseStringValue ConfigVersion{"ConfigVersion", "0.1"};
  FirebaseIntValue MaxContinueAmount{"MaxContinueAmount", 1};
  FirebaseBoolValue IsAdsEnabled{"IsAdsEnabled", true};
  FirebaseBoolValue IsBannerEnabled{"IsBannerEnabled", false};
  FirebaseBoolValue IsInterstitialEnabled{"IsInterstitialEnabled", false};
  FirebaseBoolValue InterstitalSessionStartEnabled{"InterstitalSessionStartEnabled", false};
  FirebaseBoolValue InterstitialOnLevelComplete{"InterstitialOnLevelComplete", false};
  FirebaseIntValue InterstitialLevelCompleteCounter{"InterstitialLevelCompleteCounter", 5};
  FirebaseIntValue InterstitialGameOverCounter{"InterstitialGameOverCounter", 5};
  FirebaseBoolValue IsRewardVideosEnabled{"IsRewardVideosEnabled", true};
  FirebaseBoolValue IsTestSuiteEnabled{"IsTestSuiteEnabled", false};
  FirebaseBoolValue IsRateUsEnabled{"IsRateUsEnabled", true};
};

class FirebaseRemoteConfig : public FirebaseRemoteConfigBase {};

}  // namespace QuorvaneSDKSlim
