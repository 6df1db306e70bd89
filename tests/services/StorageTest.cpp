// The storage layer: every stored key with its kind and default, the launch bookkeeping and its
// two ad days, and the session counters.
#include <filesystem>
#include <functional>
#include <variant>

#include "services/FirebaseRemoteConfigBase.h"
#include "services/StoredBool.h"
#include "tests/services/ServiceWorld.h"

using namespace servicetest;
using QuorvaneSDKSlim::StorageManager;
using engine::Prefs;

using Storage = ServiceWorld;

namespace {

using Value = std::variant<int, float, std::string>;

// Whether the store holds `key` as exactly this kind and value.
::testing::AssertionResult StoredAs(const std::string& key, const Value& expected) {
  // Looks into the store itself, not through the typed accessors, so a value saved under the wrong
  // kind cannot pass unnoticed.
  engine::KeyValueStore& store = Prefs::Store();
  if (!store.HasKey(key)) return ::testing::AssertionFailure() << key << " is not stored";
  if (auto* i = std::get_if<int>(&expected)) {
    // The kind is probed through the fallback values: an integer entry read as a string has to
    // give back "?". The integer fallback is one above the expected value, so when 5 is expected
    // an entry that is no integer reads as 6 and fails.
    if (store.GetString(key, "?") != "?" || store.GetInt(key, *i + 1) != *i)
      return ::testing::AssertionFailure() << key << " is not the integer " << *i;
  } else if (auto* s = std::get_if<std::string>(&expected)) {
    // The mirror of the integer probe: a string entry read as an integer has to give back the
    // fallback -12345.
    if (store.GetInt(key, -12345) != -12345 || store.GetString(key, "") != *s)
      return ::testing::AssertionFailure() << key << " is not the string " << *s;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// Takes each row through one cycle: read the default, write, inspect the stored kind, read back.
// Clearing at the end has to bring all the defaults back.
TEST_F(Storage, EveryKeyIsKeptWithItsKindAndReadsItsDefaultUntilWritten) {
  StorageManager* s = engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
  Prefs::DeleteAll();  // forget the launch bookkeeping: every key starts unwritten
  QuorvaneSDKSlim::FirebaseRemoteConfig remote;
  struct Key {
    const char* key;
    // The variant carries the kind with the value, so an int never compares equal to a string.
    // Booleans are cast to int in the rows because the store holds them as 0 and 1.
    Value defaultValue;
    Value written;
    std::function<Value()> get;
    // Some keys are reached through another setter: TotalAttempts moves when
    // SetGameOverSessionAttempts(1) raises the session counter from 0, and HighScore when
    // SetCurrentScore(40) beats the stored 0.
    std::function<void()> set;  // writes `written`
  } keys[] = {
      {"GameLaunchCount", 0, 5, [&] { return Value(s->GameLaunchCount()); }, [&] { s->SetGameLaunchCount(5); }},
      {"DateInstalled", "UnSet", "2026-01-02 03:04:05", [&] { return Value(s->DateInstalled()); },
       [&] { s->SetDateInstalled("2026-01-02 03:04:05"); }},
      {"TotalAttempts", 0, 1, [&] { return Value(s->TotalAttempts()); }, [&] { s->SetGameOverSessionAttempts(1); }},
      {"HighScore", 0, 40, [&] { return Value(s->HighScore()); }, [&] { s->SetCurrentScore(40); }},
      {"HighScoreLevel", 0, 9, [&] { return Value(s->HighScoreLevel()); }, [&] { s->SetCurrentLevel(9); }},
      {"IsSFXMuted", 0, 1, [&] { return Value(int(s->IsSFXMuted())); }, [&] { s->SetIsSFXMuted(true); }},
      {"IsMusicMuted", 0, 1, [&] { return Value(int(s->IsMusicMuted())); }, [&] { s->SetIsMusicMuted(true); }},
      {"IsVibrationOn", 0, 1, [&] { return Value(int(s->IsVibrationOn())); }, [&] { s->SetIsVibrationOn(true); }},
      {"TotalVideosWatched", 0, 3, [&] { return Value(s->TotalVideosWatched()); }, [&] { s->SetTotalVideosWatched(3); }},
      {"TotalVideosWatchedInDay", 0, 2, [&] { return Value(s->TotalVideosWatchedInDay()); },
       [&] { s->SetTotalVideosWatchedInDay(2); }},
      {"LastRewardVideoTimeStampString", "UnSet", "2026-03-14 10:00:00",
       [&] { return Value(s->LastRewardVideoTimeStampString()); },
       [&] { s->SetLastRewardVideoTimeStamp(At(2026, 3, 14, 10)); }},
      {"TotalInterstitialsWatched", 0, 7, [&] { return Value(s->TotalInterstitialsWatched()); },
       [&] { s->SetTotalInterstitialsWatched(7); }},
      {"TotalInterstitialViewedInDay", 0, 4, [&] { return Value(s->TotalInterstitialViewedInDay()); },
       [&] { s->SetTotalInterstitialViewedInDay(4); }},
      {"LastInterstitialTimeStampString", "UnSet", "2026-03-15 00:05:00",
       [&] { return Value(s->LastInterstitialTimeStampString()); },
       [&] { s->SetLastInterstitialTimeStamp(At(2026, 3, 15, 0, 5)); }},
      {"ExtendedVariablePersistent", 0, 11, [&] { return Value(s->ExtendedVariablePersistent()); },
       [&] { s->SetExtendedVariablePersistent(11); }},
      // The cached remote values.
      {"ConfigVersion", "0.1", "0.7", [&] { return Value(remote.ConfigVersion.Value()); },
       [&] { remote.ConfigVersion.SetValue("0.7"); }},
      {"MaxContinueAmount", 1, 3, [&] { return Value(remote.MaxContinueAmount.Value()); },
       [&] { remote.MaxContinueAmount.SetValue(3); }},
      {"IsAdsEnabled", 1, 0, [&] { return Value(int(remote.IsAdsEnabled.Value())); }, [&] { remote.IsAdsEnabled.SetValue(false); }},
      {"IsBannerEnabled", 0, 1, [&] { return Value(int(remote.IsBannerEnabled.Value())); },
       [&] { remote.IsBannerEnabled.SetValue(true); }},
      {"IsInterstitialEnabled", 0, 1, [&] { return Value(int(remote.IsInterstitialEnabled.Value())); },
       [&] { remote.IsInterstitialEnabled.SetValue(true); }},
      {"InterstitalSessionStartEnabled", 0, 1, [&] { return Value(int(remote.InterstitalSessionStartEnabled.Value())); },
       [&] { remote.InterstitalSessionStartEnabled.SetValue(true); }},
      {"InterstitialOnLevelComplete", 0, 1, [&] { return Value(int(remote.InterstitialOnLevelComplete.Value())); },
       [&] { remote.InterstitialOnLevelComplete.SetValue(true); }},
      {"InterstitialLevelCompleteCounter", 5, 2, [&] { return Value(remote.InterstitialLevelCompleteCounter.Value()); },
       [&] { remote.InterstitialLevelCompleteCounter.SetValue(2); }},
      {"InterstitialGameOverCounter", 5, 0, [&] { return Value(remote.InterstitialGameOverCounter.Value()); },
       [&] { remote.InterstitialGameOverCounter.SetValue(0); }},
      {"IsRewardVideosEnabled", 1, 0, [&] { return Value(int(remote.IsRewardVideosEnabled.Value())); },
       [&] { remote.IsRewardVideosEnabled.SetValue(false); }},
      {"IsTestSuiteEnabled", 0, 1, [&] { return Value(int(remote.IsTestSuiteEnabled.Value())); },
       [&] { remote.IsTestSuiteEnabled.SetValue(true); }},
      {"IsRateUsEnabled", 1, 0, [&] { return Value(int(remote.IsRateUsEnabled.Value())); },
       [&] { remote.IsRateUsEnabled.SetValue(false); }},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(k.get(), k.defaultValue);
    // Reading must not write the default into the store, or a later change of that default would
    // be hidden by the saved copy.
    EXPECT_FALSE(Prefs::HasKey(k.key));
    k.set();
    // The store is inspected before the getter is asked, because a getter and setter that agree on
    // a wrong key or kind would pass a plain round trip.
    EXPECT_TRUE(StoredAs(k.key, k.written));
    EXPECT_EQ(k.get(), k.written);
  }
  // Runs after all the rows have written, so the clear meets a full store. The remote values fall
  // back too, since their cached copies live in the same store.
  s->ClearStoredSettings();
  for (const Key& k : keys) EXPECT_EQ(k.get(), k.defaultValue) << k.key;
}

TEST_F(Storage, ServiceBooleansAreTrueOnlyForAStoredOne) {
  StorageManager* s = Launch();
  QuorvaneSDKSlim::FirebaseRemoteConfig remote;
  // 2 and -1 are here because an ordinary nonzero test would take them for true.
  for (int stored : {0, 1, 2, -1}) {
    Prefs::SetInt("IsSFXMuted", stored);
    Prefs::SetInt("IsAdsEnabled", stored);
    Prefs::SetInt("Flag", stored);
    EXPECT_EQ(s->IsSFXMuted(), stored == 1) << stored;
    EXPECT_EQ(remote.IsAdsEnabled.Value(), stored == 1) << stored;
    // The fallback is true on purpose: a stored 0, 2 or -1 still has to give false, which shows
    // that the fallback counts only while the key is missing.
    EXPECT_EQ(QuorvaneSDKSlim::StoredBool::GetBool("Flag", true), stored == 1) << stored;
  }
  EXPECT_TRUE(QuorvaneSDKSlim::StoredBool::GetBool("Missing", true));
  EXPECT_FALSE(QuorvaneSDKSlim::StoredBool::GetBool("Missing", false));
  QuorvaneSDKSlim::StoredBool::SetBool("Flag", true);
  // A written true has to be exactly the integer 1, since no other stored number is read back as
  // true.
  EXPECT_TRUE(StoredAs("Flag", 1));
  QuorvaneSDKSlim::StoredBool::SetBool("Flag", false);
  EXPECT_TRUE(StoredAs("Flag", 0));
}

TEST_F(Storage, TheFirstLaunchCountsItselfAndStartsBothAdDaysNow) {
  // The fixture's clock stands at 10:00 on 14 March 2026, and the expected stamps below come from
  // it.
  StorageManager* s = Launch();
  EXPECT_EQ(s->GameLaunchCount(), 1);
  EXPECT_EQ(s->DateInstalled(), "2026-03-14 10:00:00");
  EXPECT_EQ(s->LastRewardVideoTimeStampString(), "2026-03-14 10:00:00");
  EXPECT_EQ(s->LastInterstitialTimeStampString(), "2026-03-14 10:00:00");
  // Both day counters are really written as 0 at launch; a getter alone could not tell that from a
  // missing key.
  EXPECT_TRUE(StoredAs("TotalVideosWatchedInDay", 0));
  EXPECT_TRUE(StoredAs("TotalInterstitialViewedInDay", 0));

  engine::Clock::Set(At(2026, 4, 1, 8));
  // Launch destroys the previous component, so the pointer has to be taken anew. The preferences
  // are left alone, which is what makes this a second launch.
  s = Launch();
  EXPECT_EQ(s->GameLaunchCount(), 2);
  EXPECT_EQ(s->DateInstalled(), "2026-03-14 10:00:00");  // written once
  // From 14 March 10:00 to 1 April 08:00 is 17 days and 22 hours. Whole elapsed days count, so the
  // result is 17, although the calendar dates are 18 apart.
  EXPECT_EQ(s->DateInstalledElapsedDays(), 17);
}

TEST_F(Storage, TheRewardedVideoDayEndsTwentyFourHoursAfterItsStamp) {
  StorageManager* s = Launch();
  // Written once for all the cases. Each launch works on what the one before left behind, so the 3
  // has to survive two launches before the third resets it.
  s->SetTotalVideosWatchedInDay(3);
  // The order of the rows matters: the row that restarts the day comes last, because it replaces
  // both the counter and the stamp that the others rely on.
  struct Case {
    engine::DateTime launch;
    int counter;
    const char* stamp;
  } cases[] = {
      {At(2026, 3, 15, 9, 0), 3, "2026-03-14 10:00:00"},       // 23 hours on
      {At(2026, 3, 15, 9, 59, 59), 3, "2026-03-14 10:00:00"},  // a second short
      {At(2026, 3, 15, 10, 0), 0, "2026-03-15 10:00:00"},      // 24 hours on: a new day from now
  };
  for (const Case& c : cases) {
    engine::Clock::Set(c.launch);
    s = Launch();
    EXPECT_EQ(s->TotalVideosWatchedInDay(), c.counter) << c.launch.ToString();
    EXPECT_EQ(s->LastRewardVideoTimeStampString(), c.stamp) << c.launch.ToString();
  }
}

TEST_F(Storage, TheInterstitialDayTurnsOnTheFirstCalendarDayAFullDayAfterItsStamp) {
  StorageManager* s = Launch();  // stamp 10:00 on day D
  // Unlike the rewarded day, this one is measured to the midnight that begins the launch day. From
  // the stamp at 10:00 on the 14th, midnight of the 15th is 14 hours on and too early, while
  // midnight of the 16th is 38 hours on. At 23:00 on the 15th a full 37 hours have passed, and the
  // day still has not turned.
  s->SetTotalInterstitialViewedInDay(2);
  struct Case {
    engine::DateTime launch;
    int counter;
    const char* stamp;
  } cases[] = {
      {At(2026, 3, 15, 23, 0), 2, "2026-03-14 10:00:00"},  // D+1 at 23:00: its midnight is 14 hours on
      {At(2026, 3, 16, 0, 5), 0, "2026-03-16 00:05:00"},   // D+2 just after midnight: the time of launch
  };
  for (const Case& c : cases) {
    engine::Clock::Set(c.launch);
    s = Launch();
    EXPECT_EQ(s->TotalInterstitialViewedInDay(), c.counter) << c.launch.ToString();
    // After a turn the stamp is the moment of launch, 00:05, not the midnight used for the
    // decision. The next interstitial day is measured from there.
    EXPECT_EQ(s->LastInterstitialTimeStampString(), c.stamp) << c.launch.ToString();
  }
}

TEST_F(Storage, UnreadableDatesRestartTheAdDaysAndReportNoInstallAge) {
  StorageManager* s = Launch();
  s->SetDateInstalled("not a date");
  s->SetLastRewardVideoTimeStampString("garbage");
  s->SetLastInterstitialTimeStampString("UnSet");
  s->SetTotalVideosWatchedInDay(4);
  s->SetTotalInterstitialViewedInDay(4);
  // -1 stands for an age that cannot be worked out and keeps it apart from 0, an install less than
  // a day old.
  EXPECT_EQ(s->DateInstalledElapsedDays(), -1);
  // A stamp that cannot be read comes back as MinValue, far more than a day before the launch,
  // which agrees with both counters falling to 0 below.
  EXPECT_EQ(s->LastRewardVideoTimeStamp(), engine::DateTime::MinValue());
  EXPECT_EQ(s->LastInterstitialTimeStamp(), engine::DateTime::MinValue());
  s = Launch();
  // Both counters held 4 before this launch, so the zeros come from the restart and not from a
  // missing key.
  EXPECT_EQ(s->TotalVideosWatchedInDay(), 0);
  EXPECT_EQ(s->TotalInterstitialViewedInDay(), 0);
  EXPECT_EQ(s->LastRewardVideoTimeStamp(), At(2026, 3, 14, 10));
  EXPECT_EQ(s->DateInstalled(), "not a date");  // only "UnSet" counts as never written
}

TEST_F(Storage, SessionCountersRaiseTheStoredRecordsOnlyUpwardAndOneAttemptAtATime) {
  StorageManager* s = Launch();
  s->SetCurrentLevel(5);
  // The lower level becomes the current one but leaves the record at 5. The 6 that follows is
  // above the record and lifts it.
  s->SetCurrentLevel(3);
  EXPECT_EQ(s->CurrentLevel(), 3);
  EXPECT_EQ(s->HighScoreLevel(), 5);
  s->SetCurrentLevel(6);
  EXPECT_EQ(s->HighScoreLevel(), 6);

  s->SetCurrentScore(10);
  s->SetCurrentScore(4);
  EXPECT_EQ(s->HighScore(), 10);

  s->SetGameOverSessionAttempts(3);  // a jump of three counts one attempt
  EXPECT_EQ(s->TotalAttempts(), 1);
  // Neither a repeated 3 nor the drop to 1 is an increase, so no attempt is added. The session
  // counter still follows the setter down to 1.
  s->SetGameOverSessionAttempts(3);
  s->SetGameOverSessionAttempts(1);
  EXPECT_EQ(s->TotalAttempts(), 1);
  EXPECT_EQ(s->GameOverSessionAttempts(), 1);
  // The comparison is with the present session value 1, not with the 3 reached before, so this
  // step up counts as a second attempt.
  s->SetGameOverSessionAttempts(2);
  EXPECT_EQ(s->TotalAttempts(), 2);

  // Session counters start again with every launch; stored records stay.
  s = Launch();
  // These two lived in the component that Launch destroyed and begin at 0 again. The two records
  // below are read from the store.
  EXPECT_EQ(s->CurrentLevel(), 0);
  EXPECT_EQ(s->GameOverSessionAttempts(), 0);
  EXPECT_EQ(s->HighScoreLevel(), 6);
  EXPECT_EQ(s->TotalAttempts(), 2);
}

TEST_F(Storage, OpeningThePersistentFolderAsksForItsFileAddress) {
  // The process id in the folder name keeps test runs going on at the same time from sharing a
  // folder or removing each other's.
  const auto folder = std::filesystem::temp_directory_path() / ("tiptoe-storage-" + std::to_string(::getpid()));
  engine::Application::SetPersistentDataPath(folder.string());
  Launch()->OpenPersistentPath();
  EXPECT_EQ(engine::Application::OpenedUrls(), (std::vector<std::string>{"file://" + folder.string()}));
  // Removing a folder that was never created is not an error for remove_all, so the cleanup does
  // not depend on whether the call made one.
  std::filesystem::remove_all(folder);
}
