#pragma once
// One designed level: its level object and its module templates in play order.
#include <vector>

#include "game/GameEnums.h"

namespace engine {
struct Template;
}

struct Specifications {
  using TiptoeReflected = Specifications;
  int Level = 0;  // the designer's number; nothing reads it
  engine::Template* LevelBasePrefab = nullptr;
  float MoveSpeed = 0;  // nothing reads it
  ::Difficulty Difficulty = ::Difficulty::EASY;  // nothing reads it
  ::LevelTheme LevelTheme = ::LevelTheme::RANDOM;
  std::vector<engine::Template*> ModulePrefabs;
};
