// Field tables of the configuration's value records.
#include "engine/audio/AudioClip.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "game/ColorThemeData.h"
#include "game/LevelMaker.h"
#include "game/SoundData.h"
#include "game/Specifications.h"
#include "game/WeaponData.h"

// Ties the data keys of the configuration's records to their members, one table per record, so
// that reflection can decode them. The quoted key is what data must spell, independently of the
// member pointer beside it; a member left out of its table cannot be set from data this way.
TIPTOE_STRUCT(SoundData) {
  type.Field("Description", &SoundData::Description);
  type.Field("AudioClip", &SoundData::AudioClip);
  type.Field("MaxValue", &SoundData::MaxValue);
  type.Field("MinValue", &SoundData::MinValue);
}

TIPTOE_STRUCT(ColorThemeData) {
  type.Field("Description", &ColorThemeData::Description);
  // The surfaces are plain pointers that start null, so a theme leaving one out has no material
  // there.
  type.Field("Ground", &ColorThemeData::Ground);
  type.Field("HidingWalls", &ColorThemeData::HidingWalls);
  type.Field("SideWalls", &ColorThemeData::SideWalls);
  type.Field("Crates", &ColorThemeData::Crates);
  type.Field("TopRoof", &ColorThemeData::TopRoof);
  // Colours start with all four components at zero, alpha included, so an omitted colour is fully
  // transparent.
  type.Field("LevelRankColor", &ColorThemeData::LevelRankColor);
  type.Field("DiamondCountColor", &ColorThemeData::DiamondCountColor);
  type.Field("InputGuideColor", &ColorThemeData::InputGuideColor);
  type.Field("FootPrintsColor", &ColorThemeData::FootPrintsColor);
  type.Field("LevelUILineAccentTint", &ColorThemeData::LevelUILineAccentTint);
  type.Field("DiamondUILineAccentTint", &ColorThemeData::DiamondUILineAccentTint);
}

TIPTOE_STRUCT(WeaponData) {
  type.Field("Description", &WeaponData::Description);
  type.Field("Prefab", &WeaponData::Prefab);
}

TIPTOE_STRUCT(Specifications) {
  type.Field("Level", &Specifications::Level);
  type.Field("LevelBasePrefab", &Specifications::LevelBasePrefab);
  type.Field("MoveSpeed", &Specifications::MoveSpeed);
  type.Field("Difficulty", &Specifications::Difficulty);
  type.Field("LevelTheme", &Specifications::LevelTheme);
  type.Field("ModulePrefabs", &Specifications::ModulePrefabs);
}

// The whole record hangs on this single key.
TIPTOE_STRUCT(LevelMaker) { type.Field("Specification", &LevelMaker::Specification); }
