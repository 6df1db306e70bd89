#pragma once
// The click of a panel's button: the calibration's "ButtonClick" record through the sound
// manager (silent without either, or while sound effects are off).
void PlayButtonClick();
