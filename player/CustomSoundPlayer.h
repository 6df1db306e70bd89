#pragma once
// The player's hopping sound: played on the sound manager's own custom source, at most once per
// 0.2 s, at pitch 1 + i_Pitch. The sound manager implements it beside SoundEffectPlayer; the
// player finds it through SoundEffectPlayer::Current(), and plays nothing without it.
#include "game/SoundData.h"

class CustomSoundPlayer {
 public:
  virtual ~CustomSoundPlayer() = default;
  virtual void PlayOneShotCustom(SoundData i_SoundData, float i_Pitch) = 0;
};
