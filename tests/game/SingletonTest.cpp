// The game's single-instance base: one registered instance per type, duplicates removed.
#include "game/Singleton.h"
#include "services/RemoteSettingsManager.h"
#include "tests/game/GameWorld.h"

using namespace testgame;

namespace {
// The base Awake must run first because it settles which instance is registered. A duplicate still
// runs the rest of this method, so work meant for the single instance is guarded by
// IsRegisteredInstance.
struct Jukebox : Singleton<Jukebox> {
  int awakeWork = 0;
  void Awake() override {
    Singleton::Awake();
    if (IsRegisteredInstance()) ++awakeWork;
  }
};
struct SetCounter {
  int raised = 0;
  void onSet() { ++raised; }
};
}  // namespace

using GameSingleton = GameWorld;

TEST_F(GameSingleton, ASecondInstanceDestroysItsObjectAndTheFirstStaysRegistered) {
  SetCounter counter;
  // InstanceSet is static and outlives the test while the counter is a local, so the handler has
  // to be removed again before the test returns.
  Singleton<Jukebox>::InstanceSet.Add(&counter, &SetCounter::onSet);
  EXPECT_FALSE(Jukebox::InstanceExists());
  EXPECT_EQ(Jukebox::Instance(), nullptr);  // the game-layer lookup never creates

  Jukebox* first = engine::GameObject::Create("First")->AddComponent<Jukebox>();
  // The duplicate is held through a Ref, which turns false once its object is destroyed; a plain
  // pointer could not be tested after the frame.
  engine::Ref<Jukebox> second = engine::GameObject::Create("Second")->AddComponent<Jukebox>();
  Frame();
  EXPECT_EQ(Jukebox::Instance(), first);
  EXPECT_FALSE(second);
  EXPECT_EQ(counter.raised, 1);
  EXPECT_EQ(first->awakeWork, 1);
  Singleton<Jukebox>::InstanceSet.Remove(&counter, &SetCounter::onSet);
}

// The stray object carries no Jukebox, so removing it must not disturb the registration. Once the
// real instance is gone, the slot is free for a new one.
TEST_F(GameSingleton, DestroyingTheRegisteredInstanceClearsItAndDestroyingAnotherChangesNothing) {
  Jukebox* first = engine::GameObject::Create("First")->AddComponent<Jukebox>();
  engine::GameObject* stray = engine::GameObject::Create("Stray");
  Frame();
  engine::Destroy(stray);
  Frame();
  EXPECT_EQ(Jukebox::Instance(), first);

  engine::Destroy(first->gameObject());
  Frame();
  EXPECT_FALSE(Jukebox::InstanceExists());
  EXPECT_EQ(Jukebox::Instance(), nullptr);

  Jukebox* next = engine::GameObject::Create("Next")->AddComponent<Jukebox>();
  // No frame runs in between: registration is complete by the time AddComponent returns.
  EXPECT_EQ(Jukebox::Instance(), next);
}

TEST_F(GameSingleton, ADuplicateGameManagerCreatesNoLevelAndHearsNothing) {
  GameManager* gm = StartGame();
  log.Take();
  engine::GameObject* other = engine::GameObject::Create("OtherGameManager");
  GameManager* duplicate = other->AddComponent<GameManager>();
  duplicate->GameConfiguration = &config;
  engine::Prefs::SetInt("MaxContinueAmount", 4);
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
  // The event is raised before the frame that removes the duplicate, so the duplicate still exists
  // and its 0 shows that it never subscribed. The registered manager takes over the 4.
  EXPECT_EQ(duplicate->MaxContinueCounter(), 0);
  EXPECT_EQ(gm->MaxContinueCounter(), 4);
  Frame();
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(LevelObjects(), 1);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_TRUE(gm->gameObject()->dontDestroyOnLoad());
}
