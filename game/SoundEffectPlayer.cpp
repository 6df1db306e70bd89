/*
 * Keeps one registered behaviour and hands it out as a sound player.
 */
#include "game/SoundEffectPlayer.h"

#include "engine/core/Ref.h"

namespace {
engine::Ref<engine::Behaviour>& RegisteredPlayer() {
  static engine::Ref<engine::Behaviour> player;
  return player;
}
}  // namespace

void SoundEffectPlayer::Register(engine::Behaviour* player) { RegisteredPlayer() = player; }

// Also null if the behaviour does not derive from SoundEffectPlayer.
SoundEffectPlayer* SoundEffectPlayer::Current() { return dynamic_cast<SoundEffectPlayer*>(RegisteredPlayer().Get()); }
