/*
 * Maps the game's tuning values to data keys and looks up sounds and colour themes in the loaded
 * lists. Both lookups return copies and never fail outright: a missing sound falls back to the
 * first one configured, while an empty sound list or an unusable theme index logs an error and
 * yields a default record.
 */
#include "game/GameCalibration.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"

// Keys must match the data letter for letter, unusual spellings and the "m_" prefix included.
// Renaming a member alone leaves existing data valid; renaming a key does not.
TIPTOE_STRUCT(GameCalibration) {
  type.Field("TrailType", &GameCalibration::TrailType);
  type.Field("LineIntervalCastPointer", &GameCalibration::LineIntervalCastPointer);
  type.Field("MovementSpeed", &GameCalibration::MovementSpeed);
  type.Field("FootPrintSpeed", &GameCalibration::FootPrintSpeed);
  type.Field("FootPrintTimeInterval", &GameCalibration::FootPrintTimeInterval);
  type.Field("FootPrintLifetime", &GameCalibration::FootPrintLifetime);
  type.Field("FootPrintMaxOpaque", &GameCalibration::FootPrintMaxOpaque);
  type.Field("NormalFOV", &GameCalibration::NormalFOV);
  type.Field("CaughtFOV", &GameCalibration::CaughtFOV);
  type.Field("AngleOffset", &GameCalibration::AngleOffset);
  type.Field("MinRotationSpeed", &GameCalibration::MinRotationSpeed);
  type.Field("MaxRotationSpeed", &GameCalibration::MaxRotationSpeed);
  type.Field("CheckPointSize", &GameCalibration::CheckPointSize);
  type.Field("AutoToggleWeapon", &GameCalibration::AutoToggleWeapon);
  type.Field("ContinueOnLastModule", &GameCalibration::ContinueOnLastModule);
  type.Field("IsIndicatorEnabled", &GameCalibration::IsIndicatorEnabled);
  type.Field("IsWeaponTrueKill", &GameCalibration::IsWeaponTrueKill);
  type.Field("IsDiamondEnabled", &GameCalibration::IsDiamondEnabled);
  type.Field("IsHostageMovementEnabled", &GameCalibration::IsHostageMovementEnabled);
  type.Field("m_OverHeadIndicator", &GameCalibration::m_OverHeadIndicator);
  type.Field("AttackZoneEffectPrefab", &GameCalibration::AttackZoneEffectPrefab);
  type.Field("AttackeZoneTogglePrefab", &GameCalibration::AttackeZoneTogglePrefab);
  type.Field("ExplosiveAreaPrefab", &GameCalibration::ExplosiveAreaPrefab);
  type.Field("ModuleDistance", &GameCalibration::ModuleDistance);
  type.Field("CustomMessage", &GameCalibration::CustomMessage);
  type.Field("CustomFailedMessage", &GameCalibration::CustomFailedMessage);
  type.Field("CustomMissedMessage", &GameCalibration::CustomMissedMessage);
  type.Field("HapticType", &GameCalibration::HapticType);
  type.Field("StaticWeapons", &GameCalibration::StaticWeapons);
  type.Field("DynamicWeapons", &GameCalibration::DynamicWeapons);
  type.Field("FallingObjectPrefabs", &GameCalibration::FallingObjectPrefabs);
  type.Field("SoundFX", &GameCalibration::SoundFX);
  type.Field("ColorThemes", &GameCalibration::ColorThemes);
}

SoundData GameCalibration::GetSoundData(const std::string& i_Description) const {
  // Linear search with an exact, case-sensitive match; when two sounds share a description, the
  // earlier one wins.
  for (const SoundData& sound : SoundFX)
    if (sound.Description == i_Description) return sound;
  // Has to be ruled out before front() below, which is undefined on an empty vector.
  if (SoundFX.empty()) {
    // The configuration must hold at least one sound; the validator reports it too.
    engine::Log::Error("GameCalibration: no sound effects configured, \"{}\" cannot play", i_Description);
    return {};
  }
  // An unknown description is not logged: the caller simply gets the first sound.
  return SoundFX.front();
}

ColorThemeData GameCalibration::GetColorTheme(::LevelTheme i_LevelTheme) const {
  const int count = static_cast<int>(ColorThemes.size());
  // Named themes count from 1 and the list from 0, so a theme with value 3 reads index 2. RANDOM
  // draws an index instead.
  const int index = i_LevelTheme == ::LevelTheme::RANDOM ? engine::Random::Range(0, count) : static_cast<int>(i_LevelTheme) - 1;
  // Covers both ways of choosing. With no themes configured, count is 0 and no index can pass, so
  // the random draw ends here too.
  if (index < 0 || index >= count) {
    engine::Log::Error("GameCalibration: no colour theme {} among the {} configured", static_cast<int>(i_LevelTheme), count);
    // The caller gets a theme with null materials and all-zero colours, so it must check the
    // pointers before using them.
    return {};
  }
  return ColorThemes[static_cast<size_t>(index)];
}
