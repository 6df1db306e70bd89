#pragma once
// The designer's notes on the designed levels, kept beside the level list in
// config/level_notes.json: what each level teaches and how hard it is (1 to 10). Nothing in the
// game reads them; the level validator checks them against the level list.
#include <string>
#include <vector>

struct LevelNote {
  using TiptoeReflected = LevelNote;
  int Level = 0;       // the designed level's number, from 1
  std::string Lesson;  // what the level teaches or asks of the player
  int Difficulty = 0;  // 1 (a first walk) to 10 (the hardest designed level)
};

struct LevelNotes {
  static constexpr int kHardest = 10;
  std::vector<LevelNote> Levels;  // one per designed level, in the level list's order
};
