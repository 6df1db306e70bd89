#pragma once
// Plays a sound record of the calibration, found by its description, through the registered
// sound manager; nothing plays without a game manager or a sound manager.
void PlayWeaponSound(const char* i_Description);
