// The pre-game panel: its remembered toggles, and how the UI manager brings it back.
#include "game/GameKeys.h"
#include "tests/game_ui/UiWorld.h"
#include "ui/PregamePanel.h"

using namespace testui;

namespace {
const engine::Color kWhite(1, 1, 1, 1);
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1);

// The path is relative to the input canvas, because the fixture's helpers put `InputCanvas/` in
// front of it. The event is the exact text the log is expected to hold after a press.
struct ToggleCase {
  const char* path;
  const char* key;
  const char* event;
};
// The order matters: the stored-flag test picks rows by index, 0 for music, 1 for sound and 2 for
// vibration.
const ToggleCase kToggles[] = {
    {"PreGamePanel/Toggles/MusicToggle", GameKeys::BGMusicOff, "OnBGMusicPressed()"},
    {"PreGamePanel/Toggles/SoundToggle", GameKeys::SoundOff, "OnSFXPressed()"},
    {"PreGamePanel/Toggles/VibrateToggle", GameKeys::VibrationOff, "OnVibrationPressed()"},
};
}  // namespace

using PregamePanelTest = UiWorld;

TEST_F(PregamePanelTest, AFirstRunShowsThreeWhiteTogglesAndEveryFeatureOn) {
  Load();
  for (const ToggleCase& t : kToggles) {
    EXPECT_EQ(ColorOf(t.path), kWhite) << t.path;
    // The default of -1 tells a missing key from a stored 0, which a default of 0 would hide.
    EXPECT_EQ(engine::Prefs::GetInt(t.key, -1), -1) << "nothing is stored until a toggle is pressed";
  }
  EXPECT_FALSE(gm->SoundOff() || gm->BGMusicOff() || gm->VibrationOff());
}

TEST_F(PregamePanelTest, AStoredOffFlagGreysOnlyItsToggle) {
  engine::Prefs::SetInt(GameKeys::VibrationOff, 1);
  // A stored 0 has to look the same as the absent music key: both leave the toggle white. The
  // flags are written before `Load()` because that is when the game finds them.
  engine::Prefs::SetInt(GameKeys::SoundOff, 0);
  Load();
  EXPECT_EQ(ColorOf(kToggles[0].path), kWhite);
  EXPECT_EQ(ColorOf(kToggles[1].path), kWhite);
  EXPECT_EQ(ColorOf(kToggles[2].path), kGrey);
}

TEST_F(PregamePanelTest, ATogglePressedTwiceReturnsItsFlagAndColourAndRaisesItsEventTwice) {
  Load();
  // Events raised while loading are dropped here, so the first toggle's comparison sees nothing
  // but its own two presses.
  log.Take();
  for (const ToggleCase& t : kToggles) {
    SCOPED_TRACE(t.path);
    Tap(t.path);
    EXPECT_EQ(engine::Prefs::GetInt(t.key, -1), 1);
    EXPECT_EQ(ColorOf(t.path), kGrey);
    Tap(t.path);
    EXPECT_EQ(engine::Prefs::GetInt(t.key, -1), 0);
    EXPECT_EQ(ColorOf(t.path), kWhite);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{t.event, t.event}));
  }
  // Pressing a toggle does not start the level.
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
}

TEST_F(PregamePanelTest, TheFirstTouchFadesThePanelOutAndItIsGoneHalfASecondLater) {
  Load();
  Seconds(0.2f);  // still fading in from the level load
  Press();
  Frame();
  EXPECT_EQ(gm->GameState(), GameState::GAMESTARTED);
  EXPECT_TRUE(Shown("PreGamePanel"));
  // The two waits bracket the fade: 0.45 s after the touch the panel is still active, and at 0.55
  // s it is gone.
  Seconds(0.45f);
  EXPECT_TRUE(Shown("PreGamePanel"));
  Seconds(0.1f);
  EXPECT_FALSE(Shown("PreGamePanel"));
  EXPECT_TRUE(Shown("InGamePanel"));
}

TEST_F(PregamePanelTest, TheTapToStartLabelBlinksBetweenFullAndAFifth) {
  Load();
  auto* label = Get<engine::Text>("PreGamePanel/TapToStart");
  ASSERT_TRUE(label);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 120; ++i) {
    Frame();
    lowest = std::min(lowest, label->color().w);
    highest = std::max(highest, label->color().w);
  }
  EXPECT_LT(lowest, 0.3f);
  // The small margin allows for float rounding at the bottom of the blink.
  EXPECT_GE(lowest, 0.2f - 1e-4f);
  EXPECT_GT(highest, 0.9f);
}

TEST_F(PregamePanelTest, AContinueAfterAFailureShowsThePregamePanelAndTheSingleInputAgain) {
  Load();
  // The allowance has to arrive before the failure, since `TryAgain()` below is called on the
  // strength of a continue counter of at least 1.
  RemoteSettingsArrived();
  Press();
  Frame();
  // The finger is lifted before the failure, so no touch is held when the pre-game state returns.
  Release();
  Seconds(1);
  gm->GameOver();
  Frame();
  EXPECT_FALSE(Shown("PreGamePanel"));
  EXPECT_TRUE(Shown("LevelFailedPanel"));
  EXPECT_FALSE(Shown("SingleInputPanel"));
  ASSERT_GE(gm->MaxContinueCounter(), 1);
  gm->TryAgain();
  Frame();
  EXPECT_TRUE(Shown("PreGamePanel"));
  EXPECT_TRUE(Shown("SingleInputPanel"));
  EXPECT_FALSE(Shown("DualInputPanel"));
  EXPECT_FALSE(Shown("LevelFailedPanel"));
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
}
