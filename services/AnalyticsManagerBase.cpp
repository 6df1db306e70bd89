/*
 * Sends game, ad and launch events to Firebase, Google Analytics and Facebook. OnAwakeEvent
 * subscribes to the ad events and starts the services, whose asynchronous callbacks set the ready
 * flags that later sends check. The level methods collect parameters from storage, pass them to
 * LogEvent, and at a level's end also prompt the ads manager. LogEvent gives each service the
 * event in its own shape, refilling two member containers that are shared between calls and so
 * must be cleared before each use.
 */
#include "services/AnalyticsManagerBase.h"

#include <fmt/format.h>

#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "services/ExtensionMethods.h"
#include "services/Managers.h"
#include "services/ServiceReflection.h"
#include "services/Utils.h"

namespace QuorvaneSDKSlim {

// Each service is one bit, so a selection is a sum: ALL is 4 + 8 + 16 + 32 = 60. A new service
// needs its own unused bit and has to be added to ALL.
TIPTOE_ENUM(eAnalyticsServices, {{"GoogleAnalytics", 4}, {"Firebase", 8}, {"GameAnalytics", 16}, {"Facebook", 32}, {"ALL", 60}});

QUORVANE_COMPONENT(AnalyticsManagerBase, engine::Behaviour) {
  AddSingletonFields(type);
  type.Field("SendGameLaunchEvent", &AnalyticsManagerBase::SendGameLaunchEvent);
  type.Field("AnalyticsServices", &AnalyticsManagerBase::AnalyticsServices);
}
QUORVANE_COMPONENT(AnalyticsManager, AnalyticsManagerBase) {}

namespace {
constexpr float kLaunchReportDelay = 2.0f;
OutsideServices& Outside() { return OutsideServices::Current(); }
}  // namespace

// May be null, so callers replace missing values with 0 or an empty string instead of skipping the
// event.
StorageManager* AnalyticsManagerBase::StorageData() const { return Managers::Instance()->Storage.Get(); }

std::string AnalyticsManagerBase::m_GameLaunchDetails() const {
  StorageManager* storage = StorageData();
  // Stands in for the id list when there is no Facebook service, so the text below keeps the same
  // fields in either case.
  static const std::vector<std::string> kNoIds;
  const std::vector<std::string>& ids = Outside().facebook ? Outside().facebook->AppIds() : kNoIds;
  return fmt::format("GameLaunch: {0} HighScoreLevel: {1} TotalAttempts: {2} TotalVideosWatched: {3} FbIds: {4} {5} "
                     "Installed: {6} (Days: {7}) Config: {8}",
                     storage ? storage->GameLaunchCount() : 0, storage ? storage->HighScoreLevel() : 0,
                     storage ? storage->TotalAttempts() : 0, storage ? storage->TotalVideosWatched() : 0,
                     ExtensionMethods::GetItem(ids, 0), ExtensionMethods::GetItem(ids, 1),
                     storage ? storage->DateInstalled() : "", storage ? storage->DateInstalledElapsedDays() : 0,
                     RemoteConfigRecord().ConfigVersion.Value());
}

void AnalyticsManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  engine::Application::OnApplicationPause.Add(this, &AnalyticsManagerBase::OnApplicationPause);
  AdsManager::OnBannerShown.Add(this, &AnalyticsManagerBase::LogBannerShown);
  AdsManager::OnInterstitialShown.Add(this, &AnalyticsManagerBase::LogInterstitialShown);
  AdsManager::OnRewardVideoSuccess.Add(this, &AnalyticsManagerBase::LogRewardVideoShown);
  InitAnalyticServices();
  InitAppsFlyer();
  // With Firebase enabled, InitAnalyticServices ties the report to Firebase's ready event instead,
  // because LogEvent and SetProperty skip Firebase until then.
  if (!IsFirebaseAnalyticsEnabled()) ScheduleLaunchReport();
}

void AnalyticsManagerBase::OnDestroyEvent() {
  engine::Application::OnApplicationPause.Remove(this, &AnalyticsManagerBase::OnApplicationPause);
  AdsManager::OnBannerShown.Remove(this, &AnalyticsManagerBase::LogBannerShown);
  AdsManager::OnInterstitialShown.Remove(this, &AnalyticsManagerBase::LogInterstitialShown);
  AdsManager::OnRewardVideoSuccess.Remove(this, &AnalyticsManagerBase::LogRewardVideoShown);
  // These last two are added only when Firebase is enabled and not yet ready, but are removed here
  // in every case.
  OnFirebaseInitializedEvent.Remove(this, &AnalyticsManagerBase::ScheduleLaunchReport);
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
}

void AnalyticsManagerBase::InitAnalyticServices() {
  if (IsFacebookAnalyticsEnabled() && !(Outside().facebook && Outside().facebook->IsInitialized()))
    FacebookInit(&AnalyticsManagerBase::OnFacebookAnalyticsInitialized);
  if (IsFirebaseAnalyticsEnabled() && !m_IsFirebaseInitialized) {
    // Both handlers are added before InitFirebase, whose callback raises the ready event and might
    // do so before the call returns.
    OnFirebaseInitializedEvent.Add(this, &AnalyticsManagerBase::ScheduleLaunchReport);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add(this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
    InitFirebase();
  }
}

void AnalyticsManagerBase::ScheduleLaunchReport() {
  // Linked to this object because the lambda keeps a bare pointer to it for two seconds.
  engine::Tween::DelayedCall(kLaunchReportDelay, [this] { LogAppLaunchEvent(); }).SetLink(this);
}

void AnalyticsManagerBase::FacebookInit(void (AnalyticsManagerBase::*i_OnInitialized)()) {
  FacebookService* facebook = Outside().facebook.get();
  if (!facebook) return;
  if (facebook->IsInitialized()) {
    facebook->ActivateApp();
    return;
  }
  // The service may answer after this object is destroyed. The callback therefore holds a Ref and
  // gives up when it has become null, where a captured this would dangle.
  const engine::Ref<AnalyticsManagerBase> self(this);
  facebook->Init([self, i_OnInitialized] {
    AnalyticsManagerBase* me = self.Get();
    if (!me) return;
    // Set before the follow-up handler runs, so that anything it logs already reaches Facebook.
    me->m_IsFacebookAnalyticsInitialized = true;
    if (FacebookService* service = Outside().facebook.get()) service->ActivateApp();
    if (i_OnInitialized) (me->*i_OnInitialized)();
  });
}

void AnalyticsManagerBase::InitFirebase() {
  FirebaseAnalyticsService* firebase = Outside().firebase.get();
  // No service to ask: it never becomes ready, as when its dependency check fails.
  if (!firebase) return;
  const engine::Ref<AnalyticsManagerBase> self(this);
  firebase->CheckAndFixDependencies([self](const std::string& status) {
    AnalyticsManagerBase* me = self.Get();
    if (!me) return;
    // Any status other than the exact text "available" counts as failure, and Firebase is left out
    // of later sends.
    if (status != "available") {
      me->m_IsFirebaseInitialized = false;
      return;
    }
    // The flag has to be set before the event is raised: listeners may log at once, and LogEvent
    // checks it.
    me->m_IsFirebaseInitialized = true;
    if (CrashReporterService* crash = Outside().crashReporter.get())
      crash->SetUserId(engine::Application::DeviceUniqueIdentifier());
    OnFirebaseInitializedEvent.Raise();
  });
}

void AnalyticsManagerBase::OnApplicationPause(bool i_Paused) {
  // Acts on the return to the foreground only; going into the background activates nothing.
  if (!i_Paused && m_IsFacebookAnalyticsInitialized && Outside().facebook) Outside().facebook->ActivateApp();
}

void AnalyticsManagerBase::LogAppLaunchEvent() {
  StorageManager* storage = StorageData();
  const std::string installed = storage ? storage->DateInstalled() : "";
  // The switch covers the launch event alone. The two user properties at the end are set either
  // way.
  if (SendGameLaunchEvent) {
    static const std::vector<std::string> kNoIds;
    const std::vector<std::string>& ids = Outside().facebook ? Outside().facebook->AppIds() : kNoIds;
    std::string appIds = ExtensionMethods::GetItem(ids, 0);
    // The second id is added only when it exists, so a single id carries no trailing space.
    if (ids.size() >= 2) appIds += " " + ids[1];
    LogEvent(Utils::GetFuncName("LogAppLaunchEvent"), m_GameLaunchDetails(), "None", 0,
             {kv("GameLaunchCount", storage ? storage->GameLaunchCount() : 0),
              kv("HighScoreLevel", storage ? storage->HighScoreLevel() : 0),
              kv("TotalAttempts", storage ? storage->TotalAttempts() : 0),
              kv("TotalVideosWatched", storage ? storage->TotalVideosWatched() : 0), kv("DateInstalled", installed),
              kv("FacebookAppIds", appIds)});
  }
  SetProperty("UDID", engine::Application::DeviceUniqueIdentifier());
  SetProperty("DateInstalled", installed);
}

// The four values shared by the level events. They are returned as a fresh vector, so LevelFailed
// and LevelContinued can append their own without affecting other events.
std::vector<kv> AnalyticsManagerBase::LevelParameters() const {
  StorageManager* storage = StorageData();
  return {kv("CurrentScore", storage ? storage->CurrentScore() : 0), kv("HighScore", storage ? storage->HighScore() : 0),
          kv("CurrentLevel", storage ? storage->CurrentLevel() : 0),
          kv("HighScoreLevel", storage ? storage->HighScoreLevel() : 0)};
}

namespace {
std::string CurrentLevelText(StorageManager* storage) { return std::to_string(storage ? storage->CurrentLevel() : 0); }
}  // namespace

void AnalyticsManagerBase::LevelStarted() {
  LogEvent(Utils::GetFuncName("LevelStarted"), "LevelId", CurrentLevelText(StorageData()), 0, LevelParameters());
}

void AnalyticsManagerBase::LevelCompleted() {
  StorageManager* storage = StorageData();
  LogEvent(Utils::GetFuncName("LevelCompleted"), "LevelId", CurrentLevelText(storage), 0, LevelParameters());
  // The completion event is logged before the ad and the rating prompt are tried. Each of the two
  // has its own null check, so a missing ads manager does not hold back the prompt.
  if (AdsManager* ads = Managers::Instance()->Ads.Get()) ads->TryShowInterstitialOnLevelCompleted();
  if (RemoteConfigRecord().IsRateUsEnabled.Value())
    if (InteractionManager* interaction = Managers::Instance()->InteractionManager.Get())
      interaction->TryShowRateUsOnGameOver(storage ? storage->CurrentLevel() : 0);
}

void AnalyticsManagerBase::LevelFailed() {
  StorageManager* storage = StorageData();
  std::vector<kv> parameters = LevelParameters();
  parameters.emplace_back("GameOverSessionAttempts", storage ? storage->GameOverSessionAttempts() : 0);
  parameters.emplace_back("TotalAttempts", storage ? storage->TotalAttempts() : 0);
  LogEvent(Utils::GetFuncName("LevelFailed"), "LevelId", CurrentLevelText(storage), 0, parameters);
  // Game overs have their own pacing counter in the ads manager, separate from that of completed
  // levels.
  if (AdsManager* ads = Managers::Instance()->Ads.Get()) ads->TryShowInterstitialOnGameOver();
}

void AnalyticsManagerBase::LevelContinued() {
  std::vector<kv> parameters = LevelParameters();
  parameters.emplace_back("MaxContinueAmount", RemoteConfigRecord().MaxContinueAmount.Value());
  QuorvaneSDKSlim::GameManager* gm = Managers::Instance()->GameManager.Get();
  parameters.emplace_back("MaxContinueCounter", gm ? gm->MaxContinueCounter : 0);
  LogEvent(Utils::GetFuncName("LevelContinued"), "LevelId", CurrentLevelText(StorageData()), 0, parameters);
}

void AnalyticsManagerBase::LogLevelProgress(const std::vector<kv>& i_Params) {
  // Sends the caller's parameters as they are, without the shared level values; a caller that
  // wants those has to add them.
  LogEvent("LogLevelProgress", "LevelId", CurrentLevelText(StorageData()), 0, i_Params);
}

void AnalyticsManagerBase::LogRateUsEvent(bool i_Answer) { LogEvent("RateUs", i_Answer ? "True" : "False", "None"); }
// Pass a std::string here. A bare string literal converts to bool more readily than to
// std::string, so it would pick the overload above and be logged as "True".
void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_Answer) { LogEvent("RateUs", i_Answer, "None"); }
void AnalyticsManagerBase::LogOpenUrlEvent() { LogEvent("OpenUrlAppPage", "None", "None"); }
void AnalyticsManagerBase::LogOpenFromNotification(const std::string& i_Name) { LogEvent("LogOpenFromNotification", i_Name, "None"); }

void AnalyticsManagerBase::LogBannerShown() { LogEvent("ad_show", "banner", "True", 0, {kv("Type", "banner")}); }
void AnalyticsManagerBase::LogInterstitialShown() { LogEvent("ad_show", "interstitial", "True", 0, {kv("Type", "interstitial")}); }
void AnalyticsManagerBase::LogRewardVideoShown(std::string i_PlacementName) {
  // The label says "rewardVideo" but the Type parameter says "reward", so a query has to use the
  // spelling of the field it filters on.
  LogEvent("ad_show", "rewardVideo", "True", 0, {kv("Type", "reward"), kv("Place", i_PlacementName)});
}

// Skips the enabled checks that LogEvent makes: Firebase needs only to be ready and Google
// Analytics only to be present. Facebook gets nothing, and the number reaches Google Analytics
// alone.
void AnalyticsManagerBase::LogEventCritical(const std::string& i_EventAction, const std::string& i_EventLabel, int64_t i_Value) {
  if (m_IsFirebaseInitialized && Outside().firebase) Outside().firebase->LogEvent("Critical", i_EventAction, i_EventLabel);
  if (Outside().googleAnalytics) Outside().googleAnalytics->LogEvent("Critical", i_EventAction, i_EventLabel, i_Value);
}

void AnalyticsManagerBase::SetProperty(const std::string& i_Key, const std::string& i_Value) {
  // Only Firebase receives properties. One set before Firebase is ready is dropped, not queued, so
  // callers have to wait for the ready event.
  if (IsFirebaseAnalyticsEnabled() && m_IsFirebaseInitialized && Outside().firebase) Outside().firebase->SetUserProperty(i_Key, i_Value);
}

void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool) {
  // The update's result is ignored: whatever version the record holds now is reported, whether or
  // not the fetch succeeded.
  const std::string version = RemoteConfigRecord().ConfigVersion.Value();
  SetProperty("ConfigVersion", version);
  if (IsFacebookAnalyticsEnabled() && m_IsFacebookAnalyticsInitialized && Outside().facebook) {
    m_AnalyticsDictionary.Clear();
    m_AnalyticsDictionary.Set("Version", version);
    Outside().facebook->LogAppEvent("ConfigVersion", m_AnalyticsDictionary);
  }
}

namespace {
// The value a parameter record carries, or none when no flag is set.
std::optional<OutsideValue> ValueOf(const kv& p) {
  // The first flag that is set wins, in the order string, long, double. A record with no flag is
  // left out by the callers.
  if (p.IsString) return OutsideValue(p.valueString);
  if (p.IsLong) return OutsideValue(p.valueLong);
  if (p.IsDouble) return OutsideValue(p.valueDouble);
  return std::nullopt;
}
}  // namespace

// Adds to what the dictionary already holds, so the caller clears it and sets the main pair first.
void AnalyticsManagerBase::AddFacebookParameters(const std::vector<kv>& i_Params) {
  for (const kv& p : i_Params)
    if (auto value = ValueOf(p)) m_AnalyticsDictionary.Set(p.key, *value);
}

// The services receive different parts of an event. Google Analytics gets C, A, L and V but no
// parameters; V goes nowhere else. Facebook gets C with a dictionary made from A, L and the
// parameters.
void AnalyticsManagerBase::LogEvent(const std::string& C, const std::string& A, const std::string& L, int64_t V,
                                    const std::vector<kv>& P) {
  OutsideServices& outside = Outside();
  if (IsFirebaseAnalyticsEnabled() && m_IsFirebaseInitialized && outside.firebase) {
    // With parameters, Firebase receives C and the list but neither A nor L. LevelStarted
    // therefore reaches it with the four level values, and the level number arrives as
    // CurrentLevel, not as LevelId.
    if (!P.empty()) {
      m_ParametersList.Clear();
      for (const kv& p : P)
        if (auto value = ValueOf(p)) m_ParametersList.Set(p.key, *value);
      outside.firebase->LogEvent(C, m_ParametersList);
    } else {
      outside.firebase->LogEvent(C, A, L);
    }
  }
  if (IsGoogleAnalyticsEnabled() && outside.googleAnalytics) outside.googleAnalytics->LogEvent(C, A, L, V);
  if (IsFacebookAnalyticsEnabled() && m_IsFacebookAnalyticsInitialized && outside.facebook) {
    m_AnalyticsDictionary.Clear();
    // "None" marks a missing label, and the action then becomes the value. LogRateUsEvent(true)
    // gives RateUs = True, while LevelStarted on level 3 gives LevelId = 3.
    if (L == "None") m_AnalyticsDictionary.Set(C, A);
    else m_AnalyticsDictionary.Set(A, L);
    AddFacebookParameters(P);
    outside.facebook->LogAppEvent(C, m_AnalyticsDictionary);
  }
}

}  // namespace QuorvaneSDKSlim
