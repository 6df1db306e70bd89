#include "weapons/WeaponSound.h"

#include "game/GameCalibration.h"
#include "game/GameManager.h"
#include "game/SoundEffectPlayer.h"

void PlayWeaponSound(const char* i_Description) {
  GameManager* gameManager = GameManager::Instance();
  SoundEffectPlayer* player = SoundEffectPlayer::Current();
  if (gameManager && player) player->PlayOneShot(gameManager->GameCalibration().GetSoundData(i_Description));
}
