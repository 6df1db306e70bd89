/*
 * Plays the calibration's "ButtonClick" sound, or nothing while either manager is missing.
 */
#include "ui/ButtonSound.h"

#include "game/GameManager.h"
#include "ui/SoundManager.h"

void PlayButtonClick() {
  GameManager* gm = GameManager::Instance();
  SoundManager* sounds = SoundManager::Instance();
  if (gm && sounds) sounds->PlayOneShot(gm->GameCalibration().GetSoundData("ButtonClick"));
}
