/*
 * Registers the four fields of the configuration asset with reflection, each under its own member
 * name.
 */
#include "game/GameConfiguration.h"

#include "engine/data/Reflection.h"

TIPTOE_ASSET(GameConfiguration) {
  type.Field("StartLastLevel", &GameConfiguration::StartLastLevel);
  type.Field("GodMode", &GameConfiguration::GodMode);
  type.Field("GameCalibration", &GameConfiguration::GameCalibration);
  type.Field("LevelMaker", &GameConfiguration::LevelMaker);
}
