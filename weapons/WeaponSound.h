#pragma once
// Plays a sound record of the calibration, found by its description, through the sound manager;
// nothing plays without a game manager or a sound manager.
// A plain one-shot.
void PlayWeaponSound(const char* i_Description);
// With a random pitch and volume (blasts and shots, so that repeats do not sound the same).
void PlayWeaponSoundWithPitchRange(const char* i_Description);
