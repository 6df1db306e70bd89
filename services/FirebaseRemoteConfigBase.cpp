/*
 * Keeps the game's remotely configurable values in step with the remote config service.
 * SetDefaults hands the service the present values, Fetch asks it for new ones, and
 * RefrectPropertiesSafe copies what it holds into the value members. Entries lists the same values
 * as text. The service is looked up afresh for each use and may be absent. A new value has to be
 * added to SetDefaults, RefrectPropertiesSafe and Entries alike.
 */
#include "services/FirebaseRemoteConfigBase.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace QuorvaneSDKSlim {

namespace {
RemoteConfigService* Service() { return OutsideServices::Current().remoteConfig.get(); }

// Decimal 32-bit integer, the whole text and nothing else.
bool ParseInt(const std::string& text, int& out) {
  // from_chars stops at the first character that doesn't fit, so "12x" parses but leaves ptr short
  // of the end and is refused. "+5", a leading space and 2147483648, one above the int range, are
  // refused too.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

// Passes on each Value(), the one in force now, not m_DefaultValue. Without a service the list is
// still built in ConfigDefaults.
void FirebaseRemoteConfigBase::SetDefaults() {
  ConfigDefaults.Clear();
  ConfigDefaults.Set(ConfigVersion.Key, ConfigVersion.Value());
  ConfigDefaults.Set(MaxContinueAmount.Key, int64_t(MaxContinueAmount.Value()));
  for (const FirebaseBoolValue* b : {&IsAdsEnabled, &IsBannerEnabled, &IsInterstitialEnabled, &InterstitalSessionStartEnabled,
                                     &InterstitialOnLevelComplete})
    ConfigDefaults.Set(b->Key, b->Value());
  ConfigDefaults.Set(InterstitialLevelCompleteCounter.Key, int64_t(InterstitialLevelCompleteCounter.Value()));
  ConfigDefaults.Set(InterstitialGameOverCounter.Key, int64_t(InterstitialGameOverCounter.Value()));
  for (const FirebaseBoolValue* b : {&IsRewardVideosEnabled, &IsTestSuiteEnabled, &IsRateUsEnabled}) ConfigDefaults.Set(b->Key, b->Value());
  if (RemoteConfigService* service = Service()) service->SetDefaults(ConfigDefaults);
}

void FirebaseRemoteConfigBase::Fetch(std::function<void(bool)> i_CompletionHandler) {
  RemoteConfigService* service = Service();
  if (!service) {
    // No service at all is a fetch that failed.
    if (i_CompletionHandler) i_CompletionHandler(false);
    return;
  }
  service->SetDeveloperMode(IsDeveloperMode);
  // The interval is counted in 100-nanosecond units, so 12 asks again after 1.2 microseconds:
  // every launch fetches, subject to the service's own throttling.
  service->FetchAsync(int64_t(FetchTimeSpanHours), [this, alive = std::weak_ptr<int>(m_Alive), handler = std::move(i_CompletionHandler)] {
    // The fetch can finish after this object is gone, so this test comes before any member is
    // touched. In that case the handler is not called.
    if (alive.expired()) return;
    // The service is fetched again rather than captured, as it may have been replaced or removed
    // while the request ran.
    RemoteConfigService* now = Service();
    bool outcome = false;
    if (now && now->LastFetchStatus() == RemoteConfigService::FetchStatus::Success) {
      // Fetched values take effect only once activated, so this must precede the copy.
      now->ActivateFetched();
      RefrectPropertiesSafe();
      outcome = true;
    } else if (now && now->LastFetchStatus() == RemoteConfigService::FetchStatus::Failure &&
               now->LastFetchFailureReason() == RemoteConfigService::FailureReason::Throttled) {
      // A throttled fetch still copies what the service already holds, but the handler hears
      // false. After any other failure the members stay as they are.
      RefrectPropertiesSafe();
    }
    if (handler) handler(outcome);
  });
}

void FirebaseRemoteConfigBase::RefrectPropertiesSafe() {
  RemoteConfigService* service = Service();
  if (!service) return;
  // Copied first and unchecked, so the version is taken over even when an unreadable boolean
  // further down ends the copy early.
  ConfigVersion.SetValue(service->StringValue(ConfigVersion.Key));
  auto copyInt = [&](const FirebaseIntValue& value) {
    m_DummyInt = value.Value();
    const std::string text = service->StringValue(value.Key);
    // A refused text such as "12x" may already have written 12 to its output, so parsing goes to a
    // local and the value in force stays intact. Unlike a bad boolean, a bad number doesn't stop
    // the copy.
    int parsed = 0;
    if (ParseInt(text, parsed)) m_DummyInt = parsed;
    else engine::Log::Warning("Remote value {} = \"{}\" is not a whole number; {} stays in force", value.Key, text, m_DummyInt);
    value.SetValue(m_DummyInt);
  };
  // Returns false at the first text that is not a boolean: the copy ends there and this key and
  // every later one keep their cached values.
  auto copyBool = [&](const FirebaseBoolValue& value) {
    const std::optional<bool> reading = service->BooleanValue(value.Key);
    if (!reading) {
      engine::Log::Warning("Remote value {} = \"{}\" is not a boolean; it and the values after it keep their cached values",
                           value.Key, service->StringValue(value.Key));
      return false;
    }
    value.SetValue(*reading);
    return true;
  };
  copyInt(MaxContinueAmount);
  // The || chain stops at the first failure. If IsInterstitialEnabled is unreadable,
  // MaxContinueAmount and the two booleans before it are already updated, while the rest, both
  // counters included, stay untouched.
  if (!copyBool(IsAdsEnabled) || !copyBool(IsBannerEnabled) || !copyBool(IsInterstitialEnabled) ||
      !copyBool(InterstitalSessionStartEnabled) || !copyBool(InterstitialOnLevelComplete))
    return;
  copyInt(InterstitialLevelCompleteCounter);
  copyInt(InterstitialGameOverCounter);
  if (!copyBool(IsRewardVideosEnabled) || !copyBool(IsTestSuiteEnabled) || !copyBool(IsRateUsEnabled)) return;
}

// Each entry carries the key, the kind, the present value, the built-in default and whether Prefs
// has the key. That last flag tells a stored value equal to the default from one that was never
// stored.
std::vector<FirebaseRemoteConfigBase::Entry> FirebaseRemoteConfigBase::Entries() const {
  using Kind = Entry::Kind;
  std::vector<Entry> out;
  auto text = [](bool b) { return std::string(b ? "True" : "False"); };
  out.push_back({ConfigVersion.Key, Kind::String, ConfigVersion.Value(), ConfigVersion.m_DefaultValue, engine::Prefs::HasKey(ConfigVersion.Key)});
  auto addInt = [&](const FirebaseIntValue& v) {
    out.push_back({v.Key, Kind::Int, std::to_string(v.Value()), std::to_string(v.m_DefaultValue), engine::Prefs::HasKey(v.Key)});
  };
  auto addBool = [&](const FirebaseBoolValue& v) {
    out.push_back({v.Key, Kind::Bool, text(v.Value()), text(v.m_DefaultValue), engine::Prefs::HasKey(v.Key)});
  };
  addInt(MaxContinueAmount);
  for (const FirebaseBoolValue* b : {&IsAdsEnabled, &IsBannerEnabled, &IsInterstitialEnabled, &InterstitalSessionStartEnabled,
                                     &InterstitialOnLevelComplete})
    addBool(*b);
  addInt(InterstitialLevelCompleteCounter);
  addInt(InterstitialGameOverCounter);
  for (const FirebaseBoolValue* b : {&IsRewardVideosEnabled, &IsTestSuiteEnabled, &IsRateUsEnabled}) addBool(*b);
  return out;
}

}  // namespace QuorvaneSDKSlim
