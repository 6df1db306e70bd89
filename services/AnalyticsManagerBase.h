#pragma once
// Turns game and ad happenings into analytics events and sends each to every analytics service
// that is switched on and ready. Brings the services up at creation; once the Firebase service
// is ready it raises OnFirebaseInitializedEvent, which starts the remote configuration fetch
// (and through its result the ads). After a finished level is reported it asks the ads manager
// for an interstitial and the interaction manager for the rate-us offer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/OutsideServices.h"
#include "services/Singleton.h"
#include "services/eAnalyticsServices.h"
#include "services/kv.h"

namespace QuorvaneSDKSlim {

class AnalyticsManager;
class StorageManager;

class AnalyticsManagerBase : public Singleton<AnalyticsManager> {
 public:
  bool SendGameLaunchEvent = true;
  eAnalyticsServices AnalyticsServices = eAnalyticsServices::ALL;
  static inline engine::Event<> OnFirebaseInitializedEvent;

 protected:
  bool m_IsFirebaseInitialized = false;
  bool m_IsFacebookAnalyticsInitialized = false;
  OutsideValues m_ParametersList;
  OutsideValues m_AnalyticsDictionary;
  kv m_DummyKV;

 public:
  bool IsGoogleAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::GoogleAnalytics); }
  bool IsFirebaseAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::Firebase); }
  bool IsGameAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::GameAnalytics); }
  bool IsFacebookAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::Facebook); }
  StorageManager* StorageData() const;
  std::string m_GameLaunchDetails() const;
  bool IsFirebaseInitialized() const { return m_IsFirebaseInitialized; }

 protected:
  void OnAwakeEvent() override;
  void OnDestroyEvent() override;
  virtual void InitAppsFlyer() {}
  virtual void InitAnalyticServices();

 public:
  virtual void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);
  virtual void OnGameAnalyticsInitialized() {}
  virtual void OnFacebookAnalyticsInitialized() {}
  virtual void LogAppLaunchEvent();
  virtual void LevelStarted();
  virtual void LevelCompleted();
  virtual void LevelFailed();
  virtual void LevelContinued();
  virtual void LogRateUsEvent(bool i_Answer);
  virtual void LogRateUsEvent(const std::string& i_Answer);
  virtual void LogOpenUrlEvent();
  virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                        const std::string& i_EventLabel = "None", int64_t i_Value = 0,
                        const std::vector<kv>& i_FirebaseEventTypes = {});
  virtual void LogBannerShown();
  virtual void LogInterstitialShown();
  virtual void LogRewardVideoShown(std::string i_PlacementName);

  void LogLevelProgress(const std::vector<kv>& i_Params);
  void LogOpenFromNotification(const std::string& i_Name);
  void LogEventCritical(const std::string& i_EventAction, const std::string& i_EventLabel, int64_t i_Value);
  void SetProperty(const std::string& i_Key, const std::string& i_Value);
  void FacebookInit(void (AnalyticsManagerBase::*i_OnInitialized)());
  void InitFirebase();
  // The app comes back from a pause: the Facebook service hears of the activation.
  void OnApplicationPause(bool i_Paused);

 private:
  void ScheduleLaunchReport();
  std::vector<kv> LevelParameters() const;
  void AddFacebookParameters(const std::vector<kv>& i_Params);
};

class AnalyticsManager : public AnalyticsManagerBase {};

}  // namespace QuorvaneSDKSlim
