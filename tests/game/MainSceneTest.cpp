// The shipped scene: managers, game manager and the first level come up together.
#include "engine/data/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "services/Managers.h"
#include "services/StorageManager.h"
#include "tests/game/GameWorld.h"

using namespace testgame;

using MainScene = GameWorld;

// Runs the real scene file instead of the hand-built configuration of the other game tests, so a
// broken reference in the scene data shows up here as a null manager.
TEST_F(MainScene, AFreshLaunchLoadsLevelOneWithTheServiceManagers) {
  engine::DataErrors errors;
  ASSERT_TRUE(engine::LoadSceneFile("scenes/main.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm);
  // The log is attached after loading but before the first frame; the level is created during that
  // frame, so both events are still caught.
  log.Attach(*gm);
  Frame();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"LevelCreated(0,0)", "OnLevelLoaded(1)"}));

  auto* managers = QuorvaneSDKSlim::Managers::Instance();
  EXPECT_EQ(managers->gameObject()->name(), "Managers");
  ASSERT_TRUE(managers->Storage);
  EXPECT_TRUE(managers->Analytics && managers->Ads && managers->RemoteSettings && managers->GameManager &&
              managers->HapticManager && managers->InteractionManager && managers->SplashScreen);
  EXPECT_EQ(managers->Storage->GameLaunchCount(), 1);
  EXPECT_EQ(managers->Storage->DateInstalled(), "2026-03-14 10:00:00");
  EXPECT_TRUE(managers->gameObject()->dontDestroyOnLoad());
  EXPECT_TRUE(gm->gameObject()->dontDestroyOnLoad());

  // The splash overlay of a built program fades away over the first four seconds.
  EXPECT_FALSE(managers->SplashScreen->IsFinished);
  // A tenth of a second more than the four-second fade, so rounding in the frame steps cannot
  // leave it unfinished. The canvas object still exists afterwards and is merely switched off.
  Seconds(4.1f);
  EXPECT_TRUE(managers->SplashScreen->IsFinished);
  ASSERT_TRUE(managers->SplashScreen->m_SplashCanvas);
  EXPECT_FALSE(managers->SplashScreen->m_SplashCanvas->gameObject()->activeSelf());
}
