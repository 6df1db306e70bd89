// Touch surfaces turning UI pointer presses into the game's pointer events, and starting the game
// with the first touch of a level.
#include "engine/data/Instantiate.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "player/InputUtility.h"
#include "tests/levels/LevelWorld.h"

using namespace testlevels;

namespace {

// Presses and lifts InputUtility surfaces and compares the events the game raises with the strings
// recorded in the log. SetUp starts a level of one straight module and drops what starting it
// logged. Three tests call the surface's handlers directly; the last goes through the input system
// and runs a frame before reading the log. Taking the log also empties it, so each expectation
// sees just what happened since the previous take.
class TouchInput : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    Specify({{AddModule(StraightModule("M", "n", 1))}});
    Start();
    log.Take();
  }
  // The code is passed as its number, which comes back as the argument in the log: RIGHT gives
  // OnPointerDown(2).
  InputUtility* Surface(TapCode code) {
    engine::Template surface{"templates/test_surface.json",
                             {{"name", "Surface"}, {"components", json::array({{{"type", "InputUtility"}, {"m_TapCode", int(code)}}})}}};
    return engine::Instantiate(&surface)->GetComponent<InputUtility>();
  }
};

TEST_F(TouchInput, APressStartsTheLevelOnlyInPregameAndIsDeliveredUnlessTheGameIsOver) {
  struct Case {
    const char* state;
    std::function<void()> enter;
    Strings down, up;
    GameState after;
  } cases[] = {
      {"PREGAME", [] {}, {"OnLevelStarted(1)", "OnPointerDown(2)"}, {"OnPointerUp(2)"}, GameState::GAMESTARTED},
      {"GAMESTARTED", [this] { gm->GameStart(); }, {"OnPointerDown(2)"}, {"OnPointerUp(2)"}, GameState::GAMESTARTED},
      {"GAMEOVER", [this] { gm->GameStart(); gm->GameOver(); }, {}, {}, GameState::GAMEOVER},
  };
  InputUtility* right = Surface(TapCode::RIGHT);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    // Reloading puts each case back in PREGAME, from where enter moves it on.
    gm->ReloadLevel();
    Frame();
    k.enter();
    // Drops whatever the reload and enter logged, so that OnLevelStarted(1) can only come from the
    // press itself.
    log.Take();
    right->OnPointerDown({});
    EXPECT_EQ(log.Take(), k.down);
    right->OnPointerUp({});
    EXPECT_EQ(log.Take(), k.up);
    EXPECT_EQ(gm->GameState(), k.after);
  }
}

TEST_F(TouchInput, ALiftAfterTheLevelEndedIsNotDeliveredAndALiftInPregameDoesNotStartIt) {
  InputUtility* surface = Surface(TapCode::DEFAULT);
  surface->OnPointerUp({});
  EXPECT_EQ(log.Take(), Strings{"OnPointerUp(0)"});
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
  surface->OnPointerDown({});
  gm->GameOver();
  log.Take();
  surface->OnPointerUp({});
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(TouchInput, WithoutSubscribersATouchOnlyStartsTheGame) {
  // Only the two pointer events lose their subscribers; the level's start is still logged.
  gm->OnPointerDown.Clear();
  gm->OnPointerUp.Clear();
  InputUtility* surface = Surface(TapCode::LEFT);
  surface->OnPointerDown({});
  surface->OnPointerUp({});
  EXPECT_EQ(log.Take(), Strings{"OnLevelStarted(1)"});
  EXPECT_EQ(gm->GameState(), GameState::GAMESTARTED);
}

TEST_F(TouchInput, PressesOnTheScreenReachTheSurfaceUnderTheFinger) {
  // A zero sizeDelta makes each surface exactly fill its anchors: x from 0 to 0.5 for the left
  // half, 0.5 to 1 for the right.
  auto surface = [](const char* name, float minX, float maxX, const char* code) {
    return json{{"name", name},
                {"rectTransform", {{"anchorMin", {minX, 0}}, {"anchorMax", {maxX, 1}}, {"sizeDelta", {0, 0}}}},
                {"components", json::array({{{"type", "Image"}, {"color", {1, 1, 1, 0}}}, {{"type", "InputUtility"}, {"m_TapCode", code}}})}};
  };
  engine::Template canvas{"templates/test_canvas.json",
                          {{"name", "Canvas"},
                           {"rectTransform", json::object()},
                           {"components", json::array({{{"type", "Canvas"}}})},
                           {"children", json::array({surface("Left", 0, 0.5f, "LEFT"), surface("Right", 0.5f, 1, "RIGHT")})}}};
  ASSERT_TRUE(engine::Instantiate(&canvas));
  engine::InputSystem& input = engine::InputSystem::Current();
  input.PointerDown(0, {200, 900});
  Frame();
  EXPECT_EQ(log.Take(), (Strings{"OnLevelStarted(1)", "OnPointerDown(1)"}));
  input.PointerUp(0, {900, 900});  // lifted over the other half: the pressed surface hears it
  Frame();
  EXPECT_EQ(log.Take(), Strings{"OnPointerUp(1)"});
  // x = 900 falls in the right half, hence code 2; the game is already running, so no second
  // OnLevelStarted.
  input.PointerDown(1, {900, 300});
  Frame();
  EXPECT_EQ(log.Take(), Strings{"OnPointerDown(2)"});
}

}  // namespace
