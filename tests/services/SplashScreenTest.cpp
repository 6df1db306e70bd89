// The splash overlay: when it plays and the timing of its fades.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/services/ServiceWorld.h"

using namespace servicetest;
using QuorvaneSDKSlim::SplashScreenManager;

namespace {
// Builds a splash overlay by hand and steps time to check when it plays, how its two images fade
// and when its events arrive. The scene is assembled while inactive, so the switches are in place
// when activation wakes the manager. Callbacks are attached after activation, which is early
// enough because the start event comes a little later. One test samples a four second timeline,
// the other runs combinations of editor and switches.
struct SplashScene {
  engine::GameObject* root;
  engine::Canvas* canvas;
  engine::Image* background;
  engine::Image* logo;
  SplashScreenManager* splash;
};

engine::GameObject* UiObject(const char* name, engine::Transform* parent) {
  return engine::GameObject::CreateWith(std::make_unique<engine::RectTransform>(), name, parent);
}

// The overlay as the scene data lays it out, with the manager's switches set before it wakes.
SplashScene MakeSplash(bool showSplash, bool showOnEditor) {
  SplashScene s;
  s.root = engine::GameObject::Create("SplashScreen");
  s.root->SetActive(false);
  engine::GameObject* canvasObject = UiObject("SplashCanvas", s.root->transform());
  s.canvas = canvasObject->AddComponent<engine::Canvas>();
  engine::GameObject* background = UiObject("SplashBackground", canvasObject->transform());
  // The background starts hidden with the logo beneath it, so showing the background shows both.
  // It stays hidden when the splash does not play.
  background->SetActive(false);
  s.background = background->AddComponent<engine::Image>();
  s.logo = UiObject("SplashLogo", background->transform())->AddComponent<engine::Image>();
  s.splash = s.root->AddComponent<SplashScreenManager>();
  s.splash->ShowSplash = showSplash;
  s.splash->ShowSplashOnEditor = showOnEditor;
  s.root->SetActive(true);
  return s;
}
}  // namespace

using SplashScreen = ServiceWorld;

TEST_F(SplashScreen, TheOverlayFadesAwayOverFourSecondsWithItsEvents) {
  engine::Application::SetEditor(false);
  SplashScene s = MakeSplash(true, false);
  int started = 0, finished = 0;
  s.splash->OnSplashScreenShownStart.AddCallback(this, [&] { ++started; });
  s.splash->OnSplashScreenShownFinished.AddCallback(this, [&] { ++finished; });
  EXPECT_FALSE(s.splash->IsFinished);
  EXPECT_TRUE(s.background->gameObject()->activeSelf());
  EXPECT_EQ(s.splash->m_SplashLogo.Get(), s.logo);  // found by name below the manager

  // The rows sit on both sides of the changes: the start event falls between 0.05 and 0.15 s, the
  // logo is gone by 2.74 s, and the finished flag turns between 3.3 and 3.45 s. The background is
  // left unchecked while it is fading.
  struct Moment {
    float at;
    int started;
    bool finished;
    float logoAlpha;        // < 0: not checked
    float backgroundAlpha;  // < 0: not checked
  } moments[] = {
      {0.05f, 0, false, 1, 1},     {0.15f, 1, false, 1, 1},    {0.95f, 1, false, 1, 1},
      {2.74f, 1, false, 0, 1},      {3.3f, 1, false, 0, -1},    {3.45f, 1, true, 0, -1},
      {3.95f, 1, true, 0, -1},
  };
  float now = 0;
  for (const Moment& m : moments) {
    // Advance takes a duration while the rows hold absolute times, so the difference is passed:
    // 0.15 - 0.05 = 0.1 s for the second row. Steps of 1/240 s keep the sampling error small
    // against the gaps between rows.
    runtime.Advance(m.at - now, kFrame / 4);
    now = m.at;
    SCOPED_TRACE(::testing::Message() << "at " << m.at << " s");
    EXPECT_EQ(started, m.started);
    EXPECT_EQ(s.splash->IsFinished, m.finished);
    if (m.logoAlpha >= 0) {
      EXPECT_NEAR(s.logo->color().w, m.logoAlpha, 0.02f);
    }
    if (m.backgroundAlpha >= 0) {
      EXPECT_NEAR(s.background->color().w, m.backgroundAlpha, 0.02f);
    }
    // The flag and the event are separate moments: IsFinished is already true at 3.45 s, but the
    // finished event has still not come at 3.95 s.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(s.canvas->gameObject()->activeSelf());
  }
  // Moves from 3.95 to 4.05 s, across the end of the fade, where the event is raised and the
  // canvas hidden.
  runtime.Advance(0.1f, kFrame / 4);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(s.canvas->gameObject()->activeSelf());
  EXPECT_NEAR(s.background->color().w, 0, 0.02f);
}

TEST_F(SplashScreen, ItPlaysOnlyWhereTheSceneDataAsksForIt) {
  struct Case {
    // ShowSplash counts outside the editor and ShowSplashOnEditor inside it. The rows turn on one
    // switch at a time, so reading the wrong one would flip the result.
    bool editor, showSplash, showOnEditor, plays;
  } cases[] = {
      {false, true, false, true},
      {false, false, true, false},
      {true, true, false, false},
      {true, false, true, true},
  };
  for (const Case& c : cases) {
    // The overlay of the previous pass holds a callback to that pass's `started`, so it has to go
    // before time advances again.
    runtime.DestroyAllImmediate();
    engine::Application::SetEditor(c.editor);
    SplashScene s = MakeSplash(c.showSplash, c.showOnEditor);
    int started = 0;
    s.splash->OnSplashScreenShownStart.AddCallback(this, [&] { ++started; });
    runtime.Advance(5.0f, kFrame);
    SCOPED_TRACE(::testing::Message() << "editor " << c.editor << " show " << c.showSplash << " on editor " << c.showOnEditor);
    EXPECT_EQ(started, c.plays ? 1 : 0);
    // Set even when nothing was played, so code that waits for the flag is not held up by a
    // skipped splash.
    EXPECT_TRUE(s.splash->IsFinished);
    EXPECT_EQ(s.canvas->gameObject()->activeSelf(), !c.plays);
    EXPECT_EQ(s.background->gameObject()->activeSelf(), c.plays);  // untouched when it does not play
  }
}
