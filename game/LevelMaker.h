#pragma once
// The list of designed levels.
#include <vector>

#include "game/Specifications.h"

struct LevelMaker {
  using TiptoeReflected = LevelMaker;
  std::vector<Specifications> Specification;
};
