#pragma once
// Everything that has to survive a restart: launch count, install date, attempt and score
// records, ad counters and the start of each ad counting day. Every persistent property reads
// and writes the settings store on each access; only the session counters live in memory.
//
// Launch bookkeeping (once, when the surviving instance is created): one more launch, the
// install date on the first launch, and the two ad days restarted when they are over:
//  - the rewarded-video day ends 24 hours after its stamp;
//  - the interstitial day ends once today's midnight lies 24 hours or more after its stamp.
#include <string>

#include "engine/platform/DateTime.h"
#include "services/Singleton.h"

namespace QuorvaneSDKSlim {

class StorageManager;

class StorageManagerBase : public Singleton<StorageManager> {
 public:
  // Default of the date-time strings: the value was never written.
  static constexpr const char* k_UnSet = "UnSet";

  int GameLaunchCount() const;
  void SetGameLaunchCount(int value);
  std::string DateInstalled() const;
  void SetDateInstalled(const std::string& value);
  int TotalAttempts() const;
  int HighScore() const;
  int HighScoreLevel() const;
  bool IsSFXMuted() const;
  void SetIsSFXMuted(bool value);
  bool IsMusicMuted() const;
  void SetIsMusicMuted(bool value);
  bool IsVibrationOn() const;
  void SetIsVibrationOn(bool value);
  int TotalVideosWatched() const;
  void SetTotalVideosWatched(int value);
  int TotalVideosWatchedInDay() const;
  void SetTotalVideosWatchedInDay(int value);
  std::string LastRewardVideoTimeStampString() const;
  void SetLastRewardVideoTimeStampString(const std::string& value);
  int TotalInterstitialsWatched() const;
  void SetTotalInterstitialsWatched(int value);
  int TotalInterstitialViewedInDay() const;
  void SetTotalInterstitialViewedInDay(int value);
  std::string LastInterstitialTimeStampString() const;
  void SetLastInterstitialTimeStampString(const std::string& value);

  // Level number being played in this session; starting a higher level than ever raises the
  // stored HighScoreLevel to it.
  int CurrentLevel() const { return m_CurrentLevel; }
  void SetCurrentLevel(int value);
  int CurrentScore() const { return m_CurrentScore; }
  void SetCurrentScore(int value);
  // Levels failed without continuing in this session. Any rise counts one more lifetime attempt.
  int GameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
  void SetGameOverSessionAttempts(int value);
  int GameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
  void SetGameWonSessionAttempts(int value) { m_GameWonSessionAttempts = value; }

  // Whole days since the install date; -1 when the stored date cannot be read.
  int DateInstalledElapsedDays() const;
  // Start of each ad day; a stamp that cannot be read is the earliest date-time.
  engine::DateTime LastRewardVideoTimeStamp();
  void SetLastRewardVideoTimeStamp(const engine::DateTime& value);
  engine::DateTime LastInterstitialTimeStamp();
  void SetLastInterstitialTimeStamp(const engine::DateTime& value);

  // Developer commands.
  void ClearStoredSettings();
  void OpenPersistentPath();

 protected:
  void OnAwakeEvent() override;

 private:
  void SetTotalAttempts(int value);
  void SetHighScore(int value);
  void SetHighScoreLevel(int value);
  engine::DateTime ParseStamp(const std::string& text);

  int m_CurrentLevel = 0;
  int m_CurrentScore = 0;
  int m_GameOverSessionAttempts = 0;
  int m_GameWonSessionAttempts = 0;
  engine::DateTime m_DummyDateTime;
};

}  // namespace QuorvaneSDKSlim
