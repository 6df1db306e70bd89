#pragma once
// Keys of the settings store owned by the storage layer. Other owners keep their own keys next
// to their code (the game's switches and progress, the cached remote values).
namespace QuorvaneSDKSlim::StorageKeys {

inline constexpr const char* GameLaunchCount = "GameLaunchCount";
inline constexpr const char* DateInstalled = "DateInstalled";
inline constexpr const char* TotalAttempts = "TotalAttempts";
inline constexpr const char* HighScore = "HighScore";
inline constexpr const char* HighScoreLevel = "HighScoreLevel";
inline constexpr const char* IsSFXMuted = "IsSFXMuted";
inline constexpr const char* IsMusicMuted = "IsMusicMuted";
inline constexpr const char* IsVibrationOn = "IsVibrationOn";
inline constexpr const char* TotalVideosWatched = "TotalVideosWatched";
inline constexpr const char* TotalVideosWatchedInDay = "TotalVideosWatchedInDay";
inline constexpr const char* LastRewardVideoTimeStampString = "LastRewardVideoTimeStampString";
inline constexpr const char* TotalInterstitialsWatched = "TotalInterstitialsWatched";
inline constexpr const char* TotalInterstitialViewedInDay = "TotalInterstitialViewedInDay";
inline constexpr const char* LastInterstitialTimeStampString = "LastInterstitialTimeStampString";
inline constexpr const char* ExtendedVariablePersistent = "ExtendedVariablePersistent";

}  // namespace QuorvaneSDKSlim::StorageKeys
