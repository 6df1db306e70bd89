// Which level the game starts at and which designed level each counter plays.
#include <set>

#include "services/StorageKeys.h"
#include "tests/game/GameWorld.h"

using namespace testgame;
using engine::Prefs;

namespace {
// The stored value is a one-based level number while the counter starts at zero, so a stored 7
// means counter 6.
const std::string kHighScoreLevel = QuorvaneSDKSlim::StorageKeys::HighScoreLevel;
}

using LevelChoice = GameWorld;

// No preference is written beforehand, so this covers the defaults: counter 0, shown to the player
// as level rank 1.
TEST_F(LevelChoice, FirstLaunchPlaysLevelOneFromTheFirstSpecification) {
  GameManager* gm = StartGame();
  EXPECT_EQ(gm->GetLevelRank(), 1);
  EXPECT_EQ(gm->CurrentIndex(), 0);
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
  // LevelCreated carries the zero-based counter and the index of the designed level; OnLevelLoaded
  // carries the counter plus one.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"LevelCreated(0,0)", "OnLevelLoaded(1)"}));
  EXPECT_EQ(LevelObjects(), 1);
  EXPECT_TRUE(gm->LevelModifier());
}

// Every row is a separate launch with ten designed levels. The counter is the stored best level
// minus one and does not drop below 0, so 0 and 1 both give counter 0 and 7 gives 6.
TEST_F(LevelChoice, TheStoredBestLevelAndItsSpecificationChooseTheStart) {
  struct Case {
    int highScoreLevel;
    // An empty optional leaves the key unwritten, which exercises the default and not a stored 0.
    std::optional<int> storedSpecification;
    int counter;
    int specification;  // -1: drawn beyond the list
  } cases[] = {
      {0, {}, 0, 0},
      {1, {}, 0, 0},
      {7, 5, 6, 5},   // the kept specification wins over the counter's own
      {7, {}, 6, 0},  // no kept specification: the default 0
      {7, 12, 6, 6},  // a kept specification beyond the list plays the counter's designed level
      {7, -1, 6, 6},
      {15, 12, 14, -1},  // ... or, beyond the list, a drawn one
      {15, 8, 14, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "HighScoreLevel " << c.highScoreLevel);
    // The old manager has to go before the preferences change, so that the next StartGame reads
    // this row's values and nothing from the row before.
    runtime.DestroyAllImmediate();
    Prefs::DeleteAll();
    Prefs::SetInt(kHighScoreLevel, c.highScoreLevel);
    if (c.storedSpecification) Prefs::SetInt(GameManager::StoredSpecificationKey(), *c.storedSpecification);
    // Ten levels make 0 to 9 the valid indices: 12 and -1 lie outside the list, and counter 14
    // lies beyond it as well.
    GameManager* gm = StartGame(10);
    EXPECT_EQ(Counter(*gm), c.counter);
    if (c.specification >= 0) {
      EXPECT_EQ(gm->CurrentIndex(), c.specification);
    } else {
      // A drawn level skips the first three, which leaves indices 3 to 9.
      EXPECT_GE(gm->CurrentIndex(), 3);
      EXPECT_LT(gm->CurrentIndex(), 10);
    }
    // Take empties the log, so the last entry belongs to this row; counter 6 must announce level
    // 7.
    EXPECT_EQ(log.Take().back(), fmt::format("OnLevelLoaded({})", c.counter + 1));
  }
}

// The stored best level of 5 stays in place for both launches, so the difference between counter 0
// and counter 4 comes from StartLastLevel alone.
TEST_F(LevelChoice, TheDevelopmentEnvironmentStartsAtLevelOneUnlessAskedForTheLastLevel) {
  engine::Application::SetEditor(true);
  Prefs::SetInt(kHighScoreLevel, 5);
  config.StartLastLevel = false;
  GameManager* gm = StartGame();
  EXPECT_EQ(Counter(*gm), 0);

  runtime.DestroyAllImmediate();
  config.StartLastLevel = true;
  gm = StartGame();
  EXPECT_EQ(Counter(*gm), 4);
}

// The game starts on the last designed level, counter 9, so the very first NextLevel already has
// to draw.
TEST_F(LevelChoice, PlayingOnPastTheListDrawsDesignedLevelsButNeverTheFirstThreeNorTheSameTwice) {
  Prefs::SetInt(kHighScoreLevel, 10);
  Prefs::SetInt(GameManager::StoredSpecificationKey(), 9);
  GameManager* gm = StartGame(10);
  ASSERT_EQ(Counter(*gm), 9);
  ASSERT_EQ(gm->CurrentIndex(), 9);
  // Starting from 9 makes the first draw subject to the no-repeat rule too, against the level
  // restored from the preferences.
  int previous = 9;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    gm->NextLevel();
    Frame();
    ASSERT_EQ(Counter(*gm), 10 + i);
    const int drawn = gm->CurrentIndex();
    EXPECT_GE(drawn, 3);
    EXPECT_LT(drawn, 10);
    EXPECT_NE(drawn, previous) << "counter " << Counter(*gm);
    seen.insert(drawn);
    previous = drawn;
  }
  // The candidates are indices 3 to 9, seven in all; 200 draws are plenty for each to appear.
  EXPECT_EQ(seen.size(), 7u);  // every level from the fourth on turns up
  EXPECT_EQ(LevelObjects(), 1);
}

// Short lists are the edge cases of the draw. With one level or four there is a single candidate,
// so a draw that insisted on a different level would never finish; with up to three levels nothing
// is left after skipping the first three, so the whole list is used.
TEST_F(LevelChoice, ShortLevelListsNeverLoopAndNeverPickAMissingLevel) {
  for (int length : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(::testing::Message() << length << " levels");
    runtime.DestroyAllImmediate();
    GameManager* gm = StartGame(length);
    int previous = gm->CurrentIndex();
    for (int i = 0; i < 40; ++i) {
      gm->NextLevel();
      Frame();
      const int drawn = gm->CurrentIndex();
      ASSERT_GE(drawn, 0);
      ASSERT_LT(drawn, length);
      // Counters below the length still play designed levels, so the rules for draws apply from
      // counter == length on.
      if (Counter(*gm) >= length) {
        if (length > 3) {
          EXPECT_GE(drawn, 3);
        }
        // With a choice, the same level never plays twice in a row.
        const int candidates = length > 3 ? length - 3 : length;
        // Length 5 leaves two candidates and must alternate between 3 and 4; length 4 leaves index
        // 3 alone and may repeat it.
        if (candidates > 1) {
          EXPECT_NE(drawn, previous);
        }
      }
      previous = drawn;
    }
    EXPECT_EQ(Counter(*gm), 40);
  }
}

// With four levels, counters 0 to 3 have their own designed level, while 4 and 5 are draws that
// can land on index 3 alone.
TEST_F(LevelChoice, NextAndPreviousLevelWalkTheCounterAndKeepEarlierDraws) {
  GameManager* gm = StartGame(4);
  gm->PreviousLevel();  // nothing before the first level
  Frame();
  EXPECT_EQ(Counter(*gm), 0);
  // Drops what the launch and the refused step back logged.
  log.Take();

  for (int i = 0; i < 5; ++i) {
    gm->NextLevel();
    Frame();
  }
  ASSERT_EQ(Counter(*gm), 5);
  const int drawnAt5 = gm->CurrentIndex();
  gm->PreviousLevel();
  Frame();
  EXPECT_EQ(Counter(*gm), 4);
  EXPECT_EQ(gm->CurrentIndex(), 3);
  gm->NextLevel();
  Frame();
  EXPECT_EQ(gm->CurrentIndex(), drawnAt5);

  // Clearing the log here leaves just the three steps back from counter 5 to compare. Counters 4
  // and 3 both play index 3, the first as a draw and the second as its own level.
  log.Take();
  for (int i = 0; i < 3; ++i) {
    gm->PreviousLevel();
    Frame();
  }
  EXPECT_EQ(Counter(*gm), 2);
  EXPECT_EQ(gm->CurrentIndex(), 2);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"LevelCreated(4,3)", "OnLevelLoaded(5)", "LevelCreated(3,3)",
                                                  "OnLevelLoaded(4)", "LevelCreated(2,2)", "OnLevelLoaded(3)"}));
  EXPECT_EQ(LevelObjects(), 1);
}

// GameStart stores the specification when the level is at or beyond the best one reached in this
// test's terms: rank 2 is below 3 and leaves the key alone, rank 4 is above it and writes index 3.
TEST_F(LevelChoice, StartingTheHighestLevelKeepsItsSpecificationForTheNextLaunch) {
  Prefs::SetInt(kHighScoreLevel, 3);
  Prefs::SetInt(GameManager::StoredSpecificationKey(), 2);
  GameManager* gm = StartGame(10);
  ASSERT_EQ(Counter(*gm), 2);

  gm->PreviousLevel();
  Frame();
  gm->GameStart();  // level 2, below the highest level reached
  EXPECT_EQ(Prefs::GetInt(GameManager::StoredSpecificationKey(), -1), 2);

  gm->GameOver();
  gm->NextLevel();
  gm->NextLevel();
  Frame();
  ASSERT_EQ(gm->GetLevelRank(), 4);
  // Overwriting the key with 0 proves that the 3 read below was written by GameStart and is not a
  // leftover.
  Prefs::SetInt(GameManager::StoredSpecificationKey(), 0);
  gm->GameStart();  // level 4, beyond the highest level reached
  EXPECT_EQ(Prefs::GetInt(GameManager::StoredSpecificationKey(), -1), 3);
}

// Two ways to have nothing to play: an empty list, and a list whose first entry, the one a first
// launch picks, has no base prefab. Neither may create a level or announce one, and stepping
// through the empty list must be harmless.
TEST_F(LevelChoice, WithoutPlayableLevelsNoLevelIsCreated) {
  GameManager* gm = StartGame(0);
  EXPECT_TRUE(log.Take().empty());
  gm->NextLevel();
  gm->PreviousLevel();
  Frame();
  EXPECT_EQ(LevelObjects(), 0);

  runtime.DestroyAllImmediate();
  MakeLevelList(3);
  config.LevelMaker.Specification[0].LevelBasePrefab = nullptr;
  gm = StartWithConfiguration();
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(LevelObjects(), 0);
}
