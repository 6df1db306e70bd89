#pragma once
// The game's small enumerations, stored as 32-bit integers.
#include <cstdint>

#include "services/HapticTypes.h"

enum class GameState : int32_t { PREGAME = 0, GAMESTARTED = 1, GAMEOVER = 2 };
// GAMEOVER covers failed and completed levels; a failure says why.
enum class GameOverType : int32_t { DEFAULT = 0, MISSED = 1 };
enum class TapCode : int32_t { DEFAULT = 0, LEFT = 1, RIGHT = 2 };
enum class Difficulty : int32_t { EASY = 0, MODERATE = 1, VERY_HARD = 2 };
enum class LevelTheme : int32_t { RANDOM = 0, THEME01 = 1, THEME02 = 2, THEME03 = 3, THEME04 = 4 };
enum class NodeType : int32_t { DEFAULT = 0, DUAL = 1 };
enum class TrailType : int32_t { FOOTPRINT = 0, LINETRAIL = 1 };
enum class LevelSize : int32_t { SMALL = 0, LARGE = 1 };
