/*
 * Ties the JSON field names of the level notes to the members they fill.
 */
#include "game/LevelNotes.h"

#include "engine/data/Reflection.h"

TIPTOE_STRUCT(LevelNote) {
  type.Field("Level", &LevelNote::Level);
  type.Field("Lesson", &LevelNote::Lesson);
  type.Field("Difficulty", &LevelNote::Difficulty);
}

TIPTOE_ASSET(LevelNotes) { type.Field("Levels", &LevelNotes::Levels); }
