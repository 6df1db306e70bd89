#pragma once
// Plays a sound record of the calibration, found by its description, through the registered
// sound effect player; nothing plays without a game manager or a player.
void PlayWeaponSound(const char* i_Description);
