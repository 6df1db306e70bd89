/*
 * Checks the components that tween one property of their object, built from inline JSON and
 * stepped in frames of 1/60 s. Each test builds an object, advances time and reads the property
 * back from the transform or the text. Together they pin down the life cycle shared by these
 * components: enabling applies the start value and plays, while disabling ends the tween, on the
 * final value for a finite one. The start offset, looping and relative targets are covered as
 * well.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_ui/HelperWorld.h"
#include "ui/AnchorMover.h"
#include "ui/Mover.h"
#include "ui/Rotator.h"
#include "ui/Scaler.h"
#include "ui/TextBlinker.h"

using namespace engine;
using namespace QuorvaneSDKSlim;

namespace {

class AnimatorTest : public game_ui_test::HelperWorld {};

// StartTime is a fraction of the duration: 0.5 of 2 s skips the first second, so x begins at 5 of
// 10. Half a second later it is at 1.5 s and 7.5, and a further 0.6 s passes the end.
TEST_F(AnimatorTest, StartTimeHalfOfTwoSecondsStartsTheTweenOneSecondIn) {
  GameObject* go = Build(R"({"name": "Box", "components": [{"type": "QuorvaneSDKSlim.Mover", "PlayOnEnable": true,
      "IsLocal": true, "StartTime": 0.5, "Duration": 2, "LoopCount": 1, "FinalPosition": [10, 0, 0]}]})");
  Seconds(1.0f / 60.0f);  // the frame it was made in
  EXPECT_NEAR(go->transform()->localPosition().x, 5.0f, 0.1f);
  Seconds(0.5f);
  EXPECT_NEAR(go->transform()->localPosition().x, 7.5f, 0.1f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10.0f);
  EXPECT_FALSE(go->GetComponent<Mover>()->Tween.IsActive());
}

// RandomStartTime replaces the StartTime of 0 given in the JSON. Switching the object off and on
// must not draw again, or the value would differ from the first one.
TEST_F(AnimatorTest, RandomStartTimeIsDrawnOnceAtCreation) {
  GameObject* go = Build(R"({"name": "Box", "components": [{"type": "QuorvaneSDKSlim.Scaler", "RandomStartTime": true,
      "StartTime": 0, "FinalScale": [2, 2, 2]}]})");
  auto* scaler = go->GetComponent<Scaler>();
  const float drawn = scaler->StartTime;
  EXPECT_GT(drawn, 0.0f);
  EXPECT_LT(drawn, 1.0f);
  for (int i = 0; i < 3; ++i) {
    go->SetActive(false);
    go->SetActive(true);
    Seconds(0.1f);
  }
  EXPECT_EQ(scaler->StartTime, drawn);
}

TEST_F(AnimatorTest, DisablingMidTweenLandsOnTheEndValueAndEnablingRestoresTheStart) {
  GameObject* go = Build(R"({"name": "Box", "transform": {"scale": [1, 1, 1]}, "components": [
      {"type": "QuorvaneSDKSlim.Scaler", "PlayOnEnable": true, "Duration": 1, "LoopCount": 1, "FinalScale": [3, 3, 3]}]})");
  Seconds(0.5f);
  EXPECT_GT(go->transform()->localScale().x, 1.5f);
  EXPECT_LT(go->transform()->localScale().x, 2.5f);

  // A tween with a finite loop count is completed when its object is disabled, so the scale jumps
  // from about 2 to the final 3.
  go->SetActive(false);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3.0f);
  EXPECT_FALSE(Tween::IsTweening(go->transform()));
  EXPECT_FALSE(go->GetComponent<Scaler>()->m_IsPlaying);

  go->SetActive(true);
  // The start value is put back during the enable itself, before any frame runs, so the object
  // never shows the final scale first.
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
  EXPECT_TRUE(go->GetComponent<Scaler>()->m_IsPlaying);
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3.0f);
}

// No LoopCount is given, so the blinker runs without end and has no final value to land on;
// disabling just removes the tween.
TEST_F(AnimatorTest, EndlessTweenStopsWhereItStandsAndIsNotDoubledByAnotherEnable) {
  GameObject* go = Build(R"({"name": "Label", "rectTransform": {}, "components": [
      {"type": "Text", "text": "Tap to start"},
      {"type": "QuorvaneSDKSlim.TextBlinker", "PlayOnEnable": true, "Duration": 1, "LoopType": "Yoyo",
       "Initial": [1, 1, 1, 1], "Final": [1, 1, 1, 0], "Text": {"ref": "."}}]})");
  auto* text = go->GetComponent<Text>();
  EXPECT_FLOAT_EQ(text->color().w, 1.0f);
  Seconds(0.5f);
  EXPECT_NEAR(text->color().w, 0.5f, 0.05f);

  go->SetActive(false);
  EXPECT_FALSE(Tween::IsTweening(text));
  go->SetActive(true);
  EXPECT_FLOAT_EQ(text->color().w, 1.0f);  // Initial again, at once
  // Exactly one tween after the second enable: a leftover from the first would drive the same
  // colour twice.
  EXPECT_EQ(Tween::ActiveCount(), 1);
  Seconds(1.5f);  // one way down and half way back up
  EXPECT_NEAR(text->color().w, 0.5f, 0.05f);
}

TEST_F(AnimatorTest, EachAnimatorTweensItsOwnValue) {
  struct Case {
    const char* json;
    // Reads the one number that the row's component is expected to change.
    std::function<float(GameObject*)> read;
    float start, end;
  };
  // Targets are relative in the first two rows: y goes from 0 to 0 + 4, and the angle from 30 to
  // 30 + 90 = 120. The anchor row has an absolute target, so x goes from 5 to 100.
  const Case cases[] = {
      {R"({"name": "M", "transform": {"position": [1, 0, 0]}, "components": [{"type": "QuorvaneSDKSlim.Mover",
          "PlayOnEnable": true, "LoopCount": 1, "FinalPosition": [0, 4, 0], "IsRelative": true}]})",
       [](GameObject* g) { return g->transform()->position().y; }, 0, 4},
      {R"({"name": "R", "transform": {"rotation": [0, 30, 0]}, "components": [{"type": "QuorvaneSDKSlim.Rotator",
          "PlayOnEnable": true, "IsLocal": true, "LoopCount": 1, "FinalLocalRotation": [0, 90, 0]}]})",
       [](GameObject* g) { return g->transform()->localEulerAngles().y; }, 30, 120},
      {R"({"name": "A", "rectTransform": {"anchoredPosition": [5, 5]}, "components": [{"type": "QuorvaneSDKSlim.AnchorMover",
          "PlayOnEnable": true, "LoopCount": 1, "FinalPosition": [100, 50, 0]}]})",
       [](GameObject* g) { return static_cast<RectTransform*>(g->transform())->anchoredPosition().x; }, 5, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GameObject* go = Build(c.json);
    EXPECT_NEAR(c.read(go), c.start, 0.01f);
    // The rows leave Duration at its default, and 1.05 s is enough to finish it.
    Seconds(1.05f);
    EXPECT_NEAR(c.read(go), c.end, 0.01f);
    go->SetActive(false);
    go->SetActive(true);  // restored, playing again
    EXPECT_NEAR(c.read(go), c.start, 0.01f);
  }
}

}  // namespace
