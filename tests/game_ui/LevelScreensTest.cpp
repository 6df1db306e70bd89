// The level-complete and level-failed screens and their timelines on real time.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/game_ui/UiWorld.h"
#include "ui/LevelFailed.h"

using namespace testui;

namespace {
// Paths are relative to the canvas, as the helpers for text and visibility expect; a direct
// GameObject::Find needs kCanvas in front.
const std::string kComplete = "LevelCompletePanel/";
const std::string kFailed = "LevelFailedPanel/";

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

class LevelScreensTest : public UiWorld {
 protected:
  // Ends with the finger lifted, so later taps on the screens' buttons are presses of their own.
  void StartLevel() {
    Press();
    Frame();
    Release();
    Frame();
  }
  // Steps frames until `seconds` of real time have passed since `since`.
  void Until(float since, float seconds) {
    while (engine::Time::unscaledTime() - since < seconds - 1e-4f) Frame();
  }
  // Consumes the log, so a second call reports just what has happened since the first. The prefix
  // test ignores the counter and specification in the entry.
  bool LevelCreated() {
    const auto events = log.Take();
    return std::any_of(events.begin(), events.end(), [](const std::string& e) { return e.rfind("LevelCreated", 0) == 0; });
  }
  // Yields 0 when Find returns nothing, the same value as a star that has not popped in yet.
  float StarScale(int star) {
    engine::GameObject* o = engine::GameObject::Find(kCanvas + kComplete + "RayGroup/Stars/Star" + std::to_string(star));
    return o ? o->transform()->localScale().x : 0;
  }
};

// The text must name the level just played, so completing it may not move the rank on; that is
// left to the next button. The success message is picked from a list, so membership is all that
// can be checked.
TEST_F(LevelScreensTest, CompletingLevelThreeSaysLevelThreeCleared) {
  Load(3);
  StartLevel();
  gm->LevelComplete();
  Seconds(1);
  EXPECT_EQ(TextOf(kComplete + "LevelCleared"), "Level 3 Cleared!");
  EXPECT_EQ(gm->GetLevelRank(), 3);
  EXPECT_TRUE(Contains(gm->GameCalibration().CustomMessage, TextOf(kComplete + "SuccessMessage")));
}

TEST_F(LevelScreensTest, TheNextButtonIsDeadBeforeOneSevenFiveSecondsAndLoadsTheNextLevelAfter) {
  Load(3);
  StartLevel();
  gm->LevelComplete();
  // Taken before the first frame, at the moment the screen opens, since its timeline counts from
  // there in unscaled time.
  const float shown = engine::Time::unscaledTime();
  Frame();
  log.Take();
  Until(shown, 1.7f);
  // Tapped 0.05 s too early: the button is already there but ignores the press, and its caption is
  // still fading in. The same tap at 1.8 s loads level 4.
  Tap(kComplete + "NextButton");
  Frame();
  EXPECT_FALSE(LevelCreated());
  EXPECT_LT(Get<engine::Text>(kComplete + "NextButton/Caption")->color().w, 1);
  Until(shown, 1.8f);
  EXPECT_EQ(Get<engine::Text>(kComplete + "NextButton/Caption")->color().w, 1);
  Tap(kComplete + "NextButton");
  Frame();
  EXPECT_TRUE(LevelCreated());
  EXPECT_EQ(gm->GetLevelRank(), 4);
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  EXPECT_TRUE(Shown("PreGamePanel"));
}

TEST_F(LevelScreensTest, TheFiveStarsPopInAQuarterSecondApartAndTheLastSettlesAtOneSevenFive) {
  Load();
  StartLevel();
  gm->LevelComplete();
  const float shown = engine::Time::unscaledTime();
  Frame();
  for (int star = 1; star <= 5; ++star) EXPECT_EQ(StarScale(star), 0) << star;
  // Star i (from 0) starts at 0.5 + i * 0.25 s, peaks 0.1 s later and settles 0.15 s after.
  Until(shown, 1.3f);
  // Star 4 has i = 3 and starts at 0.5 + 0.75 = 1.25 s, so at 1.3 s it is halfway to its peak and
  // already larger than its final size.
  EXPECT_GT(StarScale(4), 1.05f) << "the fourth pops from 1.25 s";
  EXPECT_NEAR(StarScale(5), 0, 1e-4);
  Until(shown, 1.49f);
  EXPECT_NEAR(StarScale(5), 0, 1e-4) << "the fifth waits until 1.5 s";
  Until(shown, 1.6f);
  // 1.6 s is the fifth star's peak, 0.1 s after its start at 1.5 s.
  EXPECT_GT(StarScale(5), 1.2f);
  // The last star settles at 1.5 + 0.1 + 0.15 = 1.75 s, so all five are at rest by now.
  Until(shown, 1.76f);
  for (int star = 1; star <= 5; ++star) EXPECT_NEAR(StarScale(star), 1, 1e-3) << star;
}

TEST_F(LevelScreensTest, WithNoContinueLeftTheRestartIsLiveAtOnceAndNoOfferShows) {
  engine::Prefs::SetInt("MaxContinueAmount", 0);
  Load();
  // Makes the game take over the stored amount of 0 before the level is lost, which rules out the
  // offer to continue.
  RemoteSettingsArrived();
  StartLevel();
  gm->GameOver();
  Frame();
  EXPECT_FALSE(Shown(kFailed + "ContinuePanel"));
  // Visible after a single frame, whereas with an offer on screen the restart waits for a second.
  EXPECT_TRUE(Shown(kFailed + "RestartButton/Caption"));
  log.Take();
  Tap(kFailed + "RestartButton");
  Frame();
  EXPECT_TRUE(LevelCreated());
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
}

// Follows the offer frame by frame until it closes and collects what it showed on the way.
TEST_F(LevelScreensTest, TheCountdownReadsFiveToOneWithTheRingHalfFullAtTwoAndAHalfSeconds) {
  Load();
  RemoteSettingsArrived();
  StartLevel();
  gm->GameOver();
  const float shown = engine::Time::unscaledTime();
  Frame();
  EXPECT_TRUE(Shown(kFailed + "ContinuePanel"));
  EXPECT_FALSE(Shown(kFailed + "RestartButton/Caption")) << "the restart joins after a second";
  std::vector<std::string> readings;
  // -1 means not sampled yet; the ring is read once, on the first frame at or after 2.5 s.
  float ringAtHalf = -1;
  bool restartShownByOneSecond = false;
  while (Shown(kFailed + "ContinuePanel")) {
    const std::string reading = TextOf(kFailed + "ContinuePanel/Ring/Timer");
    // Stores a reading when it differs from the last one, which reduces five seconds of frames to
    // five entries and would also expose a number that came back.
    if (readings.empty() || readings.back() != reading) readings.push_back(reading);
    const float t = engine::Time::unscaledTime() - shown;
    if (ringAtHalf < 0 && t >= 2.5f - 1e-4f) ringAtHalf = Get<engine::Image>(kFailed + "ContinuePanel/Ring")->fillAmount();
    if (t <= 1.05f && Shown(kFailed + "RestartButton/Caption")) restartShownByOneSecond = true;
    // Ends the loop with a failure if the panel stays open; without it the test would hang.
    ASSERT_LT(t, 6) << "the offer never closed";
    Frame();
  }
  EXPECT_EQ(readings, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_NEAR(ringAtHalf, 0.5f, 0.01f);
  EXPECT_NEAR(engine::Time::unscaledTime() - shown, 5.0f, 0.02f);
  EXPECT_TRUE(restartShownByOneSecond);
  EXPECT_TRUE(Shown(kFailed + "RestartButton/Caption"));
}

// Both the list and the entrance depend on the reason: 0.25 s after the wait is checked, the
// default message is still larger than its normal size, while the missed message is not scaled up.
TEST_F(LevelScreensTest, TheFailureMessageComesFromTheListOfItsReasonWithItsOwnAnimation) {
  struct Case {
    GameOverType reason;
    bool scaledIn;
  };
  for (const Case c : {Case{GameOverType::DEFAULT, true}, Case{GameOverType::MISSED, false}}) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    Load();
    StartLevel();
    gm->GameOver(c.reason);
    Frame();
    EXPECT_FALSE(Shown(kFailed + "FailedMessage")) << "it waits 0.15 s";
    Seconds(0.25f);
    auto* label = Get<engine::Text>(kFailed + "FailedMessage");
    ASSERT_TRUE(label);
    const auto& list = c.reason == GameOverType::DEFAULT ? gm->GameCalibration().CustomFailedMessage
                                                        : gm->GameCalibration().CustomMissedMessage;
    EXPECT_TRUE(Contains(list, label->text())) << label->text();
    EXPECT_EQ(label->transform()->localScale().x > 1.01f, c.scaledIn);
    runtime.DestroyAllImmediate();
  }
}

// In development a rewarded video grants its reward at once; in a build whose ad network never
// started there is no video at all.
TEST_F(LevelScreensTest, PressingContinueTwiceContinuesOnceAndWithoutAVideoNothingHappens) {
  for (const bool videos : {true, false}) {
    SCOPED_TRACE(videos);
    Load();
    // Set after loading, so the choice of the starting level is not affected by the editor flag,
    // just the availability of a video.
    engine::Application::SetEditor(videos);
    RemoteSettingsArrived();
    StartLevel();
    gm->GameOver();
    Seconds(0.3f);
    ASSERT_TRUE(Shown(kFailed + "ContinuePanel/ContinueButton"));
    const int continues = gm->MaxContinueCounter();
    log.Take();
    Tap(kFailed + "ContinuePanel/ContinueButton");
    Frame();
    // With a video the level has continued and the screen is gone; without one, the button is dead.
    if (Shown(kFailed + "ContinuePanel/ContinueButton")) {
      // The first press removed the listener, so the second one below has nothing to trigger.
      EXPECT_EQ(Get<engine::Button>(kFailed + "ContinuePanel/ContinueButton")->onClick.ListenerCount(), 0u);
      Tap(kFailed + "ContinuePanel/ContinueButton");
      Frame();
    }
    const auto events = log.Take();
    // One continue at most, despite the presses, and it costs exactly one from the remaining
    // amount.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnContinueLevel(1)"), videos ? 1 : 0);
    EXPECT_EQ(gm->MaxContinueCounter(), continues - (videos ? 1 : 0));
    if (!videos) {
      // The countdown goes on and the restart stays.
      EXPECT_EQ(gm->GameState(), GameState::GAMEOVER);
      Seconds(1);
      EXPECT_TRUE(Shown(kFailed + "RestartButton/Caption"));
      // About 1.3 s of the five have passed, leaving 3.7, which the timer rounds up to 4.
      EXPECT_EQ(TextOf(kFailed + "ContinuePanel/Ring/Timer"), "4");
    } else {
      EXPECT_TRUE(Shown("PreGamePanel"));
      EXPECT_FALSE(Shown("LevelFailedPanel"));
    }
    runtime.DestroyAllImmediate();
  }
}

// With nothing to pick from, the labels must keep the text written in the scene instead of going
// blank or indexing into an empty list.
TEST_F(LevelScreensTest, AnEmptyMessageListLeavesTheScenesTextShown) {
  Load();
  auto& calibration = gm->GameConfiguration->GameCalibration;
  // exchange empties the list and hands back the old entries. The reference reaches the
  // configuration itself, so both lists are put back at the end.
  const auto failed = std::exchange(calibration.CustomFailedMessage, {});
  const auto success = std::exchange(calibration.CustomMessage, {});
  StartLevel();
  gm->GameOver();
  Seconds(0.3f);
  EXPECT_EQ(TextOf(kFailed + "FailedMessage"), "Spotted!");
  // Restarts the same level after the failure, so the success screen is checked with the lists
  // still empty.
  gm->TryAgain();
  Frame();
  StartLevel();
  gm->LevelComplete();
  Seconds(0.5f);
  EXPECT_EQ(TextOf(kComplete + "SuccessMessage"), "Smooth!");
  calibration.CustomFailedMessage = failed;
  calibration.CustomMessage = success;
}
