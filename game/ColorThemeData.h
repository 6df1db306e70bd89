#pragma once
// A colour theme of a level: materials of its surfaces and colours of its HUD texts.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Material;
}

struct ColorThemeData {
  using TiptoeReflected = ColorThemeData;
  std::string Description;
  engine::Material* Ground = nullptr;
  engine::Material* HidingWalls = nullptr;
  engine::Material* SideWalls = nullptr;
  engine::Material* Crates = nullptr;
  engine::Material* TopRoof = nullptr;
  engine::Color LevelRankColor{0, 0, 0, 0};
  engine::Color DiamondCountColor{0, 0, 0, 0};
  engine::Color InputGuideColor{0, 0, 0, 0};
  engine::Color FootPrintsColor{0, 0, 0, 0};
  engine::Color LevelUILineAccentTint{0, 0, 0, 0};
  engine::Color DiamondUILineAccentTint{0, 0, 0, 0};
};
