/*
 * Passes persistent values straight through to the settings store, where numbers default to 0 and
 * date-time texts to k_UnSet, and derives records, attempts and ad days on top of them. The
 * session setters touch the store only when a value beats its record or the failure count rises.
 * At creation OnAwakeEvent counts the launch and restarts an ad day that is over; nothing here
 * repeats that check later, so a long session keeps the ad day it started with.
 */
#include "services/StorageManagerBase.h"

#include <cmath>

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/storage/Prefs.h"
#include "services/ServiceReflection.h"
#include "services/StorageKeys.h"
#include "services/StorageManager.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(StorageManagerBase, engine::Behaviour) { AddSingletonFields(type); }
QUORVANE_COMPONENT(StorageManager, StorageManagerBase) {}

using engine::Prefs;
namespace Keys = StorageKeys;

namespace {
// Service-layer booleans are true only when the stored integer is exactly 1.
bool GetStoredBool(const char* key) { return Prefs::GetInt(key, 0) == 1; }
void SetStoredBool(const char* key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }
}  // namespace

int StorageManagerBase::GameLaunchCount() const { return Prefs::GetInt(Keys::GameLaunchCount, 0); }
void StorageManagerBase::SetGameLaunchCount(int value) { Prefs::SetInt(Keys::GameLaunchCount, value); }
// The k_UnSet default is what lets OnAwakeEvent tell a first launch from a later one.
std::string StorageManagerBase::DateInstalled() const { return Prefs::GetString(Keys::DateInstalled, k_UnSet); }
void StorageManagerBase::SetDateInstalled(const std::string& value) { Prefs::SetString(Keys::DateInstalled, value); }
int StorageManagerBase::TotalAttempts() const { return Prefs::GetInt(Keys::TotalAttempts, 0); }
void StorageManagerBase::SetTotalAttempts(int value) { Prefs::SetInt(Keys::TotalAttempts, value); }
int StorageManagerBase::HighScore() const { return Prefs::GetInt(Keys::HighScore, 0); }
void StorageManagerBase::SetHighScore(int value) { Prefs::SetInt(Keys::HighScore, value); }
int StorageManagerBase::HighScoreLevel() const { return Prefs::GetInt(Keys::HighScoreLevel, 0); }
void StorageManagerBase::SetHighScoreLevel(int value) { Prefs::SetInt(Keys::HighScoreLevel, value); }
bool StorageManagerBase::IsSFXMuted() const { return GetStoredBool(Keys::IsSFXMuted); }
void StorageManagerBase::SetIsSFXMuted(bool value) { SetStoredBool(Keys::IsSFXMuted, value); }
bool StorageManagerBase::IsMusicMuted() const { return GetStoredBool(Keys::IsMusicMuted); }
void StorageManagerBase::SetIsMusicMuted(bool value) { SetStoredBool(Keys::IsMusicMuted, value); }
bool StorageManagerBase::IsVibrationOn() const { return GetStoredBool(Keys::IsVibrationOn); }
void StorageManagerBase::SetIsVibrationOn(bool value) { SetStoredBool(Keys::IsVibrationOn, value); }
int StorageManagerBase::TotalVideosWatched() const { return Prefs::GetInt(Keys::TotalVideosWatched, 0); }
void StorageManagerBase::SetTotalVideosWatched(int value) { Prefs::SetInt(Keys::TotalVideosWatched, value); }
int StorageManagerBase::TotalVideosWatchedInDay() const { return Prefs::GetInt(Keys::TotalVideosWatchedInDay, 0); }
void StorageManagerBase::SetTotalVideosWatchedInDay(int value) { Prefs::SetInt(Keys::TotalVideosWatchedInDay, value); }
std::string StorageManagerBase::LastRewardVideoTimeStampString() const {
  return Prefs::GetString(Keys::LastRewardVideoTimeStampString, k_UnSet);
}
void StorageManagerBase::SetLastRewardVideoTimeStampString(const std::string& value) {
  Prefs::SetString(Keys::LastRewardVideoTimeStampString, value);
}
int StorageManagerBase::TotalInterstitialsWatched() const { return Prefs::GetInt(Keys::TotalInterstitialsWatched, 0); }
void StorageManagerBase::SetTotalInterstitialsWatched(int value) { Prefs::SetInt(Keys::TotalInterstitialsWatched, value); }
int StorageManagerBase::TotalInterstitialViewedInDay() const { return Prefs::GetInt(Keys::TotalInterstitialViewedInDay, 0); }
void StorageManagerBase::SetTotalInterstitialViewedInDay(int value) { Prefs::SetInt(Keys::TotalInterstitialViewedInDay, value); }
std::string StorageManagerBase::LastInterstitialTimeStampString() const {
  return Prefs::GetString(Keys::LastInterstitialTimeStampString, k_UnSet);
}
void StorageManagerBase::SetLastInterstitialTimeStampString(const std::string& value) {
  Prefs::SetString(Keys::LastInterstitialTimeStampString, value);
}

// With a stored record of 7, level 5 changes the session value alone, while level 9 is also
// written as the new record.
void StorageManagerBase::SetCurrentLevel(int value) {
  m_CurrentLevel = value;
  if (HighScoreLevel() < value) SetHighScoreLevel(value);
}

// The comparison is strict, so equalling the record writes nothing, and neither does a first score
// of 0.
void StorageManagerBase::SetCurrentScore(int value) {
  m_CurrentScore = value;
  if (HighScore() < value) SetHighScore(value);
}

// Going from 2 to 5 adds one attempt, and going back from 5 to 0 adds none. The old value must
// still be in the field when it is compared, so the assignment comes last.
void StorageManagerBase::SetGameOverSessionAttempts(int value) {
  // One more lifetime attempt per rise, whatever its size.
  if (m_GameOverSessionAttempts < value) SetTotalAttempts(TotalAttempts() + 1);
  m_GameOverSessionAttempts = value;
}

int StorageManagerBase::DateInstalledElapsedDays() const {
  const auto installed = engine::DateTime::Parse(DateInstalled());
  if (!installed) return -1;
  // Truncation drops the part day: 2.9 days gives 2. An install date less than a day ahead of the
  // clock gives 0, not -1.
  return static_cast<int>(std::trunc(engine::Clock::Now().DaysSince(*installed)));
}

// Text that cannot be parsed becomes the earliest date-time, so a test for a day having passed
// since then succeeds. The field is overwritten on each call, which is why the two stamp getters
// are not const.
engine::DateTime StorageManagerBase::ParseStamp(const std::string& text) {
  m_DummyDateTime = engine::DateTime::Parse(text).value_or(engine::DateTime::MinValue());
  return m_DummyDateTime;
}

engine::DateTime StorageManagerBase::LastRewardVideoTimeStamp() { return ParseStamp(LastRewardVideoTimeStampString()); }
void StorageManagerBase::SetLastRewardVideoTimeStamp(const engine::DateTime& value) {
  SetLastRewardVideoTimeStampString(value.ToString());
}
engine::DateTime StorageManagerBase::LastInterstitialTimeStamp() { return ParseStamp(LastInterstitialTimeStampString()); }
void StorageManagerBase::SetLastInterstitialTimeStamp(const engine::DateTime& value) {
  SetLastInterstitialTimeStampString(value.ToString());
}

void StorageManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  SetGameLaunchCount(GameLaunchCount() + 1);

  const engine::DateTime now = engine::Clock::Now();
  if (DateInstalled() == k_UnSet) SetDateInstalled(now.ToString());

  // A stamp of Monday 10:00 still holds on Tuesday at 09:00 and is replaced from 10:00 on. On a
  // first launch the missing stamp reads as the earliest date-time, so the first ad day starts
  // here.
  if (now.DaysSince(LastRewardVideoTimeStamp()) >= 1.0) {
    SetLastRewardVideoTimeStamp(now);
    SetTotalVideosWatchedInDay(0);
  }
  // Measured from today's midnight, so the day turns on a calendar day at least a full day
  // after the stamp; the new stamp is the current time all the same.
  if (now.Date().DaysSince(LastInterstitialTimeStamp()) >= 1.0) {
    // A stamp of Monday 10:00 lasts through Tuesday, whose midnight is 14 hours later; Wednesday's
    // midnight is 38 hours later, so a launch on that day restarts the count.
    SetLastInterstitialTimeStamp(now);
    SetTotalInterstitialViewedInDay(0);
  }
}

// Empties the whole store, keys of other owners included; the session counters in memory keep
// their values.
void StorageManagerBase::ClearStoredSettings() { Prefs::DeleteAll(); }

void StorageManagerBase::OpenPersistentPath() { engine::Application::OpenURL("file://" + engine::Application::persistentDataPath()); }

// Kept in the store, unlike ExtendedVariableNonPersistent, which starts at 0 with each new
// instance.
int StorageManager::ExtendedVariablePersistent() const { return Prefs::GetInt(StorageKeys::ExtendedVariablePersistent, 0); }
void StorageManager::SetExtendedVariablePersistent(int value) { Prefs::SetInt(StorageKeys::ExtendedVariablePersistent, value); }

}  // namespace QuorvaneSDKSlim
