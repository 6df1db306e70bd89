#pragma once
// Tuning of the whole game: speeds, trail, vision cones, switches, templates, messages, weapons,
// sounds and colour themes. Plain data from the configuration asset; the game only reads it.
#include <string>
#include <vector>

#include "game/ColorThemeData.h"
#include "game/GameEnums.h"
#include "game/SoundData.h"
#include "game/WeaponData.h"

namespace engine {
class Material;
struct Template;
}  // namespace engine

struct GameCalibration {
  using TiptoeReflected = GameCalibration;
  ::TrailType TrailType = ::TrailType::FOOTPRINT;
  int LineIntervalCastPointer = 0;
  float MovementSpeed = 3.5f;
  float FootPrintSpeed = 6.0f;
  float FootPrintTimeInterval = 0.13f;
  float FootPrintLifetime = 0.75f;  // nothing reads it
  float FootPrintMaxOpaque = 0.55f;
  engine::Material* NormalFOV = nullptr;
  engine::Material* CaughtFOV = nullptr;
  float AngleOffset = 0;  // nothing reads it
  int MinRotationSpeed = 0;
  int MaxRotationSpeed = 0;
  float CheckPointSize = 0;
  bool AutoToggleWeapon = false;
  bool ContinueOnLastModule = false;
  bool IsIndicatorEnabled = false;
  bool IsWeaponTrueKill = false;
  bool IsDiamondEnabled = false;
  bool IsHostageMovementEnabled = false;
  engine::Template* m_OverHeadIndicator = nullptr;
  engine::Template* AttackZoneEffectPrefab = nullptr;
  engine::Template* AttackeZoneTogglePrefab = nullptr;
  engine::Template* ExplosiveAreaPrefab = nullptr;
  float ModuleDistance = 40.0f;
  std::vector<std::string> CustomMessage;
  std::vector<std::string> CustomFailedMessage;
  std::vector<std::string> CustomMissedMessage;
  HapticTypes HapticType = HapticTypes::Selection;
  std::vector<WeaponData> StaticWeapons;
  std::vector<WeaponData> DynamicWeapons;
  std::vector<engine::Template*> FallingObjectPrefabs;
  std::vector<::SoundData> SoundFX;
  std::vector<::ColorThemeData> ColorThemes;

  // The first sound with this exact description; the first sound of all when none matches, so
  // a misspelt description plays the first sound.
  ::SoundData GetSoundData(const std::string& i_Description) const;
  // THEME01..THEME04 pick entries 0..3; RANDOM picks any entry with equal chance.
  ::ColorThemeData GetColorTheme(::LevelTheme i_LevelTheme) const;
};
