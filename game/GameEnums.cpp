/*
 * Registers the game's enumerations with reflection as pairs of name and number. The numbers
 * repeat by hand the values in the enum declarations, so adding or renumbering an enumerator means
 * changing both places.
 */
#include "game/GameEnums.h"

#include "engine/data/Reflection.h"

TIPTOE_ENUM(GameState, {{"PREGAME", 0}, {"GAMESTARTED", 1}, {"GAMEOVER", 2}});
TIPTOE_ENUM(GameOverType, {{"DEFAULT", 0}, {"MISSED", 1}});
TIPTOE_ENUM(TapCode, {{"DEFAULT", 0}, {"LEFT", 1}, {"RIGHT", 2}});
TIPTOE_ENUM(Difficulty, {{"EASY", 0}, {"MODERATE", 1}, {"VERY_HARD", 2}});
TIPTOE_ENUM(LevelTheme, {{"RANDOM", 0}, {"THEME01", 1}, {"THEME02", 2}, {"THEME03", 3}, {"THEME04", 4}});
TIPTOE_ENUM(NodeType, {{"DEFAULT", 0}, {"DUAL", 1}});
TIPTOE_ENUM(TrailType, {{"FOOTPRINT", 0}, {"LINETRAIL", 1}});
TIPTOE_ENUM(LevelSize, {{"SMALL", 0}, {"LARGE", 1}});
// This enum comes from the services header that game/GameEnums.h includes.
TIPTOE_ENUM(HapticTypes, {{"Selection", 0},
                          {"Success", 1},
                          {"Warning", 2},
                          {"Failure", 3},
                          {"LightImpact", 4},
                          {"MediumImpact", 5},
                          {"HeavyImpact", 6},
                          {"None", 7}});
