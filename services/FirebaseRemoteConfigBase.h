#pragma once
// The record of remote values with their keys and in-app defaults, and the fetch that copies
// the service's values into the settings store. Every reader reads the cached copy afresh, so
// a value fetched in one launch is in force from the start of the next.
#include <functional>
#include <memory>

#include "services/FirebaseRemoteValues.h"
#include "services/OutsideServices.h"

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
  OutsideValues ConfigDefaults;
  int m_DummyInt = 0;

  virtual void SetDefaults();
  // Fetches; on completion copies what the outcome allows and calls the handler with it.
  void Fetch(std::function<void(bool)> i_CompletionHandler);
  virtual void RefrectPropertiesSafe();

  // Walks the values in the order of the key table (the settings panel lists them this way).
  struct Entry {
    const std::string& key;
    enum class Kind { String, Int, Bool } kind;
    std::string cached;        // the cached value as text ("True"/"False" for switches)
    std::string defaultText;   // the in-app default as text
    bool isCached;             // the store holds the key
  };
  std::vector<Entry> Entries() const;

 private:
  // A fetch that completes after its record is gone does nothing.
  std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

class FirebaseRemoteConfig : public FirebaseRemoteConfigBase {};

}  // namespace QuorvaneSDKSlim
