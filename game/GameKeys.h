#pragma once
// The game's own keys in the settings store. The kept specification of the highest level is
// stored under the application identifier (GameManager::StoredSpecificationKey).
namespace GameKeys {

// Switches of the pre-game panel; each reads as on when the stored integer is not 0.
inline constexpr const char* SoundOff = "SoundOff";
inline constexpr const char* BGMusicOff = "BGMusicOff";
inline constexpr const char* VibrationOff = "VibrationOff";

}  // namespace GameKeys
