#pragma once
// Plays the game's sound effects on behalf of the game layer. The sound manager registers itself
// as the player, so that the game manager, diamonds and weapons can play effects without
// depending on the module the sound manager lives in. With no player registered nothing plays.
#include "engine/core/Behaviour.h"
#include "game/SoundData.h"

class SoundEffectPlayer {
 public:
  virtual ~SoundEffectPlayer() = default;
  // Plays the clip once on top of whatever is playing, at the record's `MaxValue` volume factor.
  virtual void PlayOneShot(SoundData i_SoundData) = 0;

  // `player` is a behaviour that also derives from SoundEffectPlayer; it stays the player until
  // another registers or it is destroyed.
  static void Register(engine::Behaviour* player);
  static SoundEffectPlayer* Current();
};
