#pragma once
// The configuration asset: development switches, the tuning record and the level list.
#include "game/GameCalibration.h"
#include "game/LevelMaker.h"

struct GameConfiguration {
  // Inside the development environment: start at the highest level reached instead of level 1.
  bool StartLastLevel = false;
  // Inside the development environment: guards never catch the player.
  bool GodMode = false;
  ::GameCalibration GameCalibration;
  ::LevelMaker LevelMaker;
};
