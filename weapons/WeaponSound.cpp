/*
 * Both functions turn a description into a calibration record and pass it to the sound manager,
 * differing only in the play call. The managers are fetched on every call, so no pointer to them
 * is kept.
 */
#include "weapons/WeaponSound.h"

#include "game/GameCalibration.h"
#include "game/GameManager.h"
#include "ui/SoundManager.h"

void PlayWeaponSound(const char* i_Description) {
  GameManager* gameManager = GameManager::Instance();
  SoundManager* sounds = SoundManager::Instance();
  if (gameManager && sounds) sounds->PlayOneShot(gameManager->GameCalibration().GetSoundData(i_Description));
}

void PlayWeaponSoundWithPitchRange(const char* i_Description) {
  GameManager* gameManager = GameManager::Instance();
  SoundManager* sounds = SoundManager::Instance();
  if (gameManager && sounds) sounds->PlayOneShotWithPitchRange(gameManager->GameCalibration().GetSoundData(i_Description));
}
