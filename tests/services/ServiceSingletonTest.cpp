// The service layer's single-instance base: find or create, duplicates, surviving scene loads.
#include "services/Singleton.h"
#include "tests/services/ServiceWorld.h"

using namespace servicetest;

namespace servicetest {
// Exercises the find-or-create singleton base through a small component that counts its creation
// and destruction hooks. The tests cover a lookup in an empty scene, a second instance that gives
// way to the first, replacement after the holder is destroyed, and survival of a scene load. After
// a destruction they step a frame before looking at what remains.
struct Beacon : QuorvaneSDKSlim::Singleton<Beacon> {
  int awakeEvents = 0;
  int destroyEvents = 0;
  bool IsDestroyed() const { return m_IsDestroyed; }

 protected:
  void OnAwakeEvent() override { ++awakeEvents; }
  void OnDestroyEvent() override { ++destroyEvents; }
};
}  // namespace servicetest

using ServiceSingleton = ServiceWorld;

TEST_F(ServiceSingleton, TheLookupCreatesANamedObjectOnceWhenTheSceneHasNone) {
  Beacon* made = Beacon::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject()->name(), "[Singleton] servicetest.Beacon");
  EXPECT_EQ(made->awakeEvents, 1);  // adding the component ran its creation step
  EXPECT_EQ(Beacon::Instance(), made);
  // One root after two lookups: the second call found the first object instead of making another.
  EXPECT_EQ(runtime.scene().roots().size(), 1u);

  QuorvaneSDKSlim::StorageManager* storage = QuorvaneSDKSlim::StorageManager::Instance();
  EXPECT_EQ(storage->gameObject()->name(), "[Singleton] QuorvaneSDKSlim.StorageManager");
}

TEST_F(ServiceSingleton, ADuplicateMarksItselfDestroyedAndRemovesItsObject) {
  Beacon* first = engine::GameObject::Create("First")->AddComponent<Beacon>();
  Beacon* second = engine::GameObject::Create("Second")->AddComponent<Beacon>();
  EXPECT_TRUE(second->IsDestroyed());
  // The hook is skipped for a duplicate, so setup placed in OnAwakeEvent runs only for the
  // instance that is kept.
  EXPECT_EQ(second->awakeEvents, 0);
  // The raw pointer cannot be used once the frame has removed the object. The reference turns
  // false instead, so it can be tested afterwards.
  engine::Ref<Beacon> secondRef = second;
  Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Beacon::Instance(), first);
  EXPECT_FALSE(first->IsDestroyed());
}

TEST_F(ServiceSingleton, ADestroyedInstanceIsReplacedByTheSceneOrByANewObject) {
  Beacon* first = engine::GameObject::Create("First")->AddComponent<Beacon>();
  engine::Destroy(first->gameObject());
  Frame();
  Beacon* placed = engine::GameObject::Create("Placed")->AddComponent<Beacon>();
  EXPECT_FALSE(placed->IsDestroyed());  // the dead instance does not count
  EXPECT_EQ(Beacon::Instance(), placed);
  EXPECT_EQ(placed->destroyEvents, 0);

  engine::Destroy(placed->gameObject());
  Frame();
  // With Placed gone no Beacon is left in the scene, so the lookup falls back to creating one
  // under the generated name.
  Beacon* made = Beacon::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject()->name(), "[Singleton] servicetest.Beacon");
}

TEST_F(ServiceSingleton, SurvivingSceneLoadsDetachesTheObjectFromItsParentFirst) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  engine::GameObject* holder = engine::GameObject::Create("Holder", parent->transform());
  holder->SetActive(false);  // so that the scene data is in place before its creation step
  Beacon* beacon = holder->AddComponent<Beacon>();
  beacon->DontDestroyLoad = true;
  holder->SetActive(true);
  EXPECT_EQ(beacon->awakeEvents, 1);
  EXPECT_EQ(holder->transform()->parent(), nullptr);
  EXPECT_TRUE(holder->dontDestroyOnLoad());

  int loads = 0;
  runtime.LoadScene([&] { ++loads; });
  Frame();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Beacon::Instance(), beacon);  // kept across the load
  // The one remaining root is the holder. Parent went with the old scene, and a holder still
  // attached to it would have been lost as well.
  EXPECT_EQ(runtime.scene().roots().size(), 1u);
}
