// The HUD: level number, module-progress strip, tutorials and the retry button.
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelModifier.h"
#include "tests/game_ui/UiWorld.h"
#include "ui/IngamePanel.h"

using namespace testui;

namespace {
// Slots are numbered from 1, so module index 0 belongs to Module1.
const std::string kSlots = "InGamePanel/HUD_Progress/Modules/Module";
}

class IngamePanelTest : public UiWorld {
 protected:
  IngamePanel* Hud() { return UIManager::Instance()->IngamePanel(); }
  // How many of the first `n` slots show the completed sprite.
  int FilledSlots(int n) {
    // A slot counts when its image has the HUD's completed sprite; a slot that yields no image is
    // passed over.
    int filled = 0;
    for (int i = 1; i <= n; ++i)
      if (auto* image = Get<engine::Image>(kSlots + std::to_string(i)); image && image->sprite() == Hud()->m_CompletedSprite) ++filled;
    return filled;
  }
  // Leaves the finger down. Tests that need it lifted call Release themselves.
  void StartLevel() {
    Press();
    Frame();
  }
};

// Padding applies to the large level number alone. Level 9 reads "09" there, but "9" and "10" at
// the two ends of the progress strip.
TEST_F(IngamePanelTest, TheLevelNumberHasAtLeastTwoDigits) {
  const std::pair<int, const char*> cases[] = {{1, "01"}, {9, "09"}, {10, "10"}, {12, "12"}};
  for (const auto& [level, shown] : cases) {
    SCOPED_TRACE(level);
    Load(level);
    EXPECT_EQ(TextOf("InGamePanel/LevelGroup/LevelRank"), shown);
    EXPECT_EQ(TextOf("InGamePanel/HUD_Progress/CurrentLevel/CurrentLevelText"), std::to_string(level));
    EXPECT_EQ(TextOf("InGamePanel/HUD_Progress/NextLevel/NextLevelText"), std::to_string(level + 1));
    runtime.DestroyAllImmediate();
  }
}

// Slot 6 has no module in a five-module level and must be hidden; the other five are visible but
// not yet filled.
TEST_F(IngamePanelTest, TheStripShowsOneOpenSlotPerModuleOfTheLevel) {
  Load(6);  // five modules
  const size_t modules = gm->Specification().ModulePrefabs.size();
  ASSERT_EQ(modules, 5u);
  for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(Shown(kSlots + std::to_string(i)), i <= modules) << i;
  EXPECT_EQ(FilledSlots(5), 0);
}

// Two module completions before one transition: both fill at that transition, each only while
// the slot index still differs from the module the level root has advanced to.
TEST_F(IngamePanelTest, TwoModuleCompletionsBeforeATransitionFillSlotsUpToTheCurrentModule) {
  // Two completions are waiting, and slot indices 0 and 1 are tried in turn. With current module
  // 0, index 0 already matches and nothing fills; with 1, one fills; with 2, both do. With 3, the
  // number of waiting completions is the limit, so it stays at 2.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}};  // current module -> slots filled
  for (const auto& [current, filled] : cases) {
    SCOPED_TRACE(current);
    Load(5);
    StartLevel();
    gm->ModuleComplete(nullptr);
    gm->ModuleComplete(nullptr);
    Seconds(0.5f);
    EXPECT_EQ(FilledSlots(4), 0) << "nothing fills before the player moves on";
    // The module index is set by hand because no player walks the level here; it must be in place
    // before the transition is raised.
    gm->LevelModifier()->m_CurrentModuleIndex = current;
    gm->ModuleTransition(nullptr);
    Frame();
    Frame();
    EXPECT_EQ(FilledSlots(4), filled);
    EXPECT_EQ(Hud()->ModuleIndex(), filled);
    runtime.DestroyAllImmediate();
  }
}

TEST_F(IngamePanelTest, WithThePlainVariantShownALevelLoadLeavesTheStripAlone) {
  Load(2);
  engine::GameObject* plain = engine::GameObject::Find(kCanvas + "InGamePanel/HUD_Plain");
  // GameObject::Find does not return inactive objects, so null here means that the plain variant
  // is switched off.
  ASSERT_FALSE(plain) << "the shipped scene shows the progress variant";
  // Searching down from the scene roots reaches the inactive object that Find passes over.
  for (const auto& root : runtime.scene().roots())
    if (engine::Transform* t = root->transform()->Find("InGamePanel/HUD_Plain")) t->gameObject()->SetActive(true);
  // A marker text: any refresh of the strip would replace it.
  Get<engine::Text>("InGamePanel/HUD_Progress/CurrentLevel/CurrentLevelText")->SetText("x");
  gm->NextLevel();
  Frame();
  EXPECT_EQ(TextOf("InGamePanel/LevelGroup/LevelRank"), "03");
  EXPECT_EQ(TextOf("InGamePanel/HUD_Progress/CurrentLevel/CurrentLevelText"), "x");
  // Loading level 2 wrote 3 here; a refresh for level 3 would have written 4.
  EXPECT_EQ(TextOf("InGamePanel/HUD_Progress/NextLevel/NextLevelText"), "3") << "still level 2's";
}

// The first slot fills at the transition. The second has no ModuleComplete of its own, so
// completing the level has to fill it.
TEST_F(IngamePanelTest, CompletingTheLevelFillsTheLastSlot) {
  Load(1);
  StartLevel();
  gm->ModuleComplete(nullptr);
  gm->LevelModifier()->m_CurrentModuleIndex = 1;
  gm->ModuleTransition(nullptr);
  Frame();
  Frame();
  gm->LevelComplete();
  Frame();
  EXPECT_EQ(FilledSlots(2), 2);
  EXPECT_FALSE(Shown("InGamePanel/RetryButton"));
}

TEST_F(IngamePanelTest, TheTapTutorialShowsAtAnAttackPointOnlyWhenWeaponsWaitForATap) {
  for (const bool automatic : {false, true}) {
    SCOPED_TRACE(automatic);
    Load();
    // A reference into the configuration, not a copy, so the old value is saved and put back
    // before the next run.
    bool& flag = gm->GameConfiguration->GameCalibration.AutoToggleWeapon;
    const bool saved = flag;
    flag = automatic;
    StartLevel();
    gm->AttackPointReached(nullptr);
    Frame();
    EXPECT_EQ(Shown("InGamePanel/TapTut"), !automatic);
    EXPECT_TRUE(Hud()->PlayerOnAttack());
    gm->GuardDestroyed(nullptr);
    // Checked without a frame: the tutorial goes away within the GuardDestroyed call.
    EXPECT_FALSE(Shown("InGamePanel/TapTut"));
    flag = saved;
    runtime.DestroyAllImmediate();
  }
}

// The transition is raised while the finger is still down, so the HUD already knows of it when the
// release arrives and can hold the tutorial back.
TEST_F(IngamePanelTest, LettingGoShowsTheHoldTutorialUnlessThePlayerIsMovingIntoTheNextModule) {
  for (const bool transitioning : {false, true}) {
    SCOPED_TRACE(transitioning);
    Load();
    StartLevel();
    EXPECT_FALSE(Shown("InGamePanel/HoldTut")) << "hidden while the finger is down";
    if (transitioning) gm->ModuleTransition(nullptr);
    Release();
    Frame();
    EXPECT_EQ(Shown("InGamePanel/HoldTut"), !transitioning);
    runtime.DestroyAllImmediate();
  }
}

// The input panels swap within the event calls themselves, with no frame between, so there is
// never a frame with both or neither.
TEST_F(IngamePanelTest, AForkShowsTheLeftRightInputUntilTheNextCheckpoint) {
  Load();
  StartLevel();
  EXPECT_TRUE(Shown("SingleInputPanel/InputSurface"));
  gm->DualNodeReached(nullptr, nullptr, nullptr);
  EXPECT_FALSE(Shown("SingleInputPanel"));
  EXPECT_TRUE(Shown("DualInputPanel/LeftInputSurface"));
  EXPECT_TRUE(Shown("DualInputPanel/RightInputSurface"));
  gm->CheckPointReached(nullptr);
  EXPECT_TRUE(Shown("SingleInputPanel"));
  EXPECT_FALSE(Shown("DualInputPanel"));
}

TEST_F(IngamePanelTest, TheRetryButtonShowsOnceTheLevelStartsAndReloadsIt) {
  Load(2);
  EXPECT_FALSE(Shown("InGamePanel/RetryButton"));
  StartLevel();
  // The finger that started the level is lifted first, so that the tap on the button is a new
  // press.
  Release();
  Frame();
  ASSERT_TRUE(Shown("InGamePanel/RetryButton"));
  // Level 2 was already announced when it was loaded. Clearing the log makes sure that the event
  // found below comes from the button.
  log.Take();
  Tap("InGamePanel/RetryButton");
  Frame();
  const auto events = log.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), "OnLevelLoaded(2)"), events.end());
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
  EXPECT_FALSE(Shown("InGamePanel/RetryButton"));
}
