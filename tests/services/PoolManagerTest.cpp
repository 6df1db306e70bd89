// The object pool: building from definitions, reusing a pre-built holder, handing out and taking
// back, growth, and the reset that takes everything back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Template.h"
#include "services/PoolManagerBase.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using QuorvaneSDKSlim::ePoolType;
using QuorvaneSDKSlim::PoolConfig;
using QuorvaneSDKSlim::PoolManager;

// Drives the object pool through real game objects and checks both its public dictionaries and the
// transform tree under it. Each pool test gets its manager from the fixture's helper, which fills
// in the definitions while the object is inactive and then activates it, so the pool is built at
// that moment. Objects then move between the available and the active list through Dequeue, Queue
// and the reset. Only one manager may live at a time, so a test that needs another one for a new
// case first destroys everything in the runtime.
constexpr ePoolType kType = ePoolType::PerProject;

class Pool : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::InitState(3); }
  // A manager left alive would make the next test's manager remove itself as a second instance, so
  // everything goes at once here.
  void TearDown() override { runtime.DestroyAllImmediate(); }

  // A manager whose fields are set before its creation runs, as the scene sets them.
  template <class Prepare>
  PoolManager* Manager(Prepare prepare) {
    GameObject* object = GameObject::Create("PoolManager");
    // Adding the component to an inactive object holds its creation back until the last
    // SetActive(true). Were the object active already, the pool would be built before prepare had
    // filled in any definition, and would stay empty.
    object->SetActive(false);
    auto* pool = object->AddComponent<PoolManager>();
    prepare(*pool, *object);
    object->SetActive(true);
    return pool;
  }
  // The definitions are two parallel lists, where a key belongs to the config at the same index;
  // this overload writes one entry into each.
  PoolManager* Manager(const PoolConfig& config) {
    return Manager([&](PoolManager& p, GameObject&) {
      p.PoolItemsDefinition.keyData = {kType};
      p.PoolItemsDefinition.valueData = {config};
    });
  }
  static PoolConfig Single(engine::Template* t, int quantity) {
    PoolConfig c;
    c.Prefab = t;
    c.InitialQuantity = quantity;
    return c;
  }
  static std::vector<std::string> ChildNames(const engine::Transform* t) {
    std::vector<std::string> names;
    for (int i = 0; i < t->childCount(); ++i) names.push_back(t->GetChild(i)->gameObject()->name());
    return names;
  }
  // Which template each child was copied from, by the name of its only child.
  static std::vector<std::string> Kinds(const engine::Transform* t) {
    // Works only on objects that have a child of their own, as the copies of both templates do;
    // GetChild(0) has nothing to return for a bare object.
    std::vector<std::string> kinds;
    for (int i = 0; i < t->childCount(); ++i) kinds.push_back(t->GetChild(i)->GetChild(0)->gameObject()->name());
    return kinds;
  }

  engine::Runtime runtime;
  // The pool renames its copies, so "Coin" is lost and the mark child is what still tells a coin
  // from a gem.
  engine::Template coin{"coin.json", {{"name", "Coin"}, {"children", nlohmann::json::array({{{"name", "CoinMark"}}})}}};
  engine::Template gem{"gem.json", {{"name", "Gem"}, {"children", nlohmann::json::array({{{"name", "GemMark"}}})}}};
};

TEST_F(Pool, ThreeCopiesOfTwoListedTemplatesMakeSixInactiveObjectsNamedByRound) {
  PoolConfig config;
  config.UseList = true;
  config.PrefabList = {&coin, nullptr, &gem};  // an empty entry makes nothing
  config.InitialQuantity = 3;
  PoolManager* pool = Manager(config);
  ASSERT_TRUE(pool->PoolHolder);
  EXPECT_EQ(pool->PoolHolder->gameObject()->name(), "Pool Holder");
  EXPECT_EQ(pool->PoolHolder->parent(), pool->transform());
  engine::Transform* holder = pool->PoolHolderType.at(kType).Get();
  EXPECT_EQ(ChildNames(pool->PoolHolder.Get()), std::vector<std::string>{"PerProject"});
  // The number is the round, not a running index: each round copies every usable template once, so
  // two objects share each name. The fourth child, for example, is the gem of round 1, named
  // "PerProject Pool 1". The null entry between the templates takes up no place, giving 3 x 2 = 6
  // objects.
  EXPECT_EQ(ChildNames(holder), (std::vector<std::string>{"PerProject Pool 0", "PerProject Pool 0", "PerProject Pool 1",
                                                          "PerProject Pool 1", "PerProject Pool 2", "PerProject Pool 2"}));
  EXPECT_EQ(Kinds(holder), (std::vector<std::string>{"CoinMark", "GemMark", "CoinMark", "GemMark", "CoinMark", "GemMark"}));
  for (int i = 0; i < holder->childCount(); ++i) EXPECT_FALSE(holder->GetChild(i)->gameObject()->activeSelf());
  EXPECT_EQ(pool->AvailableObjects.at(kType).List.size(), 6u);
  EXPECT_TRUE(pool->ActiveObjects.at(kType).List.empty());
}

TEST_F(Pool, WithoutAListObjectsComeOutLastInFirstOutAndGoBackOnce) {
  PoolManager* pool = Manager(Single(&coin, 2));
  // A reference, not a copy, so the later size checks see the list as it is after each call.
  const auto& available = pool->AvailableObjects.at(kType).List;
  GameObject* last = available.back().Get();
  GameObject* taken = pool->Dequeue(kType, Vector3(3, 0, 7));
  ASSERT_EQ(taken, last);
  EXPECT_TRUE(taken->activeSelf());
  EXPECT_EQ(taken->transform()->position(), Vector3(3, 0, 7));
  EXPECT_EQ(pool->ActiveObjects.at(kType).List.size(), 1u);

  // Moved out of the holder and turned, so that the return has a parent, a position and a rotation
  // to undo.
  taken->transform()->SetParent(nullptr);
  taken->transform()->SetEulerAngles(Vector3(0, 90, 0));
  pool->Queue(kType, taken);
  // The list goes from 2 to 1 on Dequeue and back to 2 on the first Queue; the second must change
  // nothing, or the same object could later be handed out to two callers.
  pool->Queue(kType, taken);
  EXPECT_EQ(available.size(), 2u) << "returned twice, kept once";
  EXPECT_TRUE(pool->ActiveObjects.at(kType).List.empty());
  EXPECT_FALSE(taken->activeSelf());
  EXPECT_EQ(taken->transform()->parent(), pool->PoolHolderType.at(kType).Get());
  EXPECT_EQ(taken->transform()->position(), Vector3(0));
  EXPECT_EQ(taken->transform()->rotation(), engine::kIdentityRotation);
  // A returned object has no round number left in its name, just the prefix with its trailing
  // space, the same name a grown copy gets.
  EXPECT_EQ(taken->name(), "PerProject Pool ");
  EXPECT_EQ(pool->Dequeue(kType), taken) << "the one given back last comes out first";
}

TEST_F(Pool, AnEmptyPoolGrowsByOneAndAMissingTemplateGivesNothing) {
  // With an initial quantity of 0 the first Dequeue finds nothing available and has to make the
  // object itself, which goes straight to the active list.
  PoolManager* pool = Manager(Single(&coin, 0));
  GameObject* grown = pool->Dequeue(kType);
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown->name(), "PerProject Pool ");
  EXPECT_TRUE(grown->activeSelf());
  EXPECT_EQ(grown->transform()->parent(), pool->PoolHolderType.at(kType).Get());
  EXPECT_EQ(pool->ActiveObjects.at(kType).List.size(), 1u);

  runtime.DestroyAllImmediate();
  // Neither the three initial rounds nor the growth on demand can copy a null template. Both forms
  // of Dequeue then return null, and no empty entry may land in the active list.
  PoolManager* empty = Manager(Single(nullptr, 3));
  EXPECT_EQ(empty->Dequeue(kType), nullptr);
  EXPECT_EQ(empty->Dequeue(kType, Vector3(1)), nullptr);
  EXPECT_TRUE(empty->ActiveObjects.at(kType).List.empty());
}

TEST_F(Pool, APreBuiltHolderMatchingTheDefinitionsIsReusedAndAnyMismatchRebuildsEverything) {
  // The scene holds "Pool Holder/PerProject" with two objects, and one more object beside it.
  auto preBuilt = [&](int extraHolders) {
    // The inner lambda outlives the call that makes it, so extraHolders is captured by value; a
    // reference to it would dangle.
    return [this, extraHolders](PoolManager& p, GameObject& self) {
      p.PoolItemsDefinition.keyData = {kType};
      p.PoolItemsDefinition.valueData = {Single(&gem, 1)};
      GameObject* holder = GameObject::Create("Pool Holder", self.transform());
      GameObject* type = GameObject::Create("PerProject", holder->transform());
      for (const char* name : {"Kept A", "Kept B"}) GameObject::Create(name, type->transform())->SetActive(false);
      // One definition stands against one type holder when extraHolders is 0. With 1 the holder
      // has two children for a single definition, and that is the mismatch.
      for (int i = 0; i < extraHolders; ++i) GameObject::Create("Stale", holder->transform());
      GameObject::Create("Beside", self.transform());
      p.PoolHolder = holder->transform();
    };
  };
  PoolManager* reused = Manager(preBuilt(0));
  EXPECT_EQ(ChildNames(reused->transform()), (std::vector<std::string>{"Pool Holder", "Beside"}));
  // Both kept objects are adopted although the definition asks for one gem, so the initial
  // quantity plays no part in the reuse.
  EXPECT_EQ(ChildNames(reused->PoolHolderType.at(kType).Get()), (std::vector<std::string>{"Kept A", "Kept B"}));
  ASSERT_EQ(reused->AvailableObjects.at(kType).List.size(), 2u);
  EXPECT_EQ(reused->AvailableObjects.at(kType).List[1]->name(), "Kept B");
  EXPECT_EQ(reused->Dequeue(kType)->name(), "Kept B");

  runtime.DestroyAllImmediate();
  PoolManager* rebuilt = Manager(preBuilt(1));
  EXPECT_EQ(ChildNames(rebuilt->transform()), std::vector<std::string>{"Pool Holder"}) << "old children are gone at once";
  EXPECT_EQ(ChildNames(rebuilt->PoolHolderType.at(kType).Get()), std::vector<std::string>{"PerProject Pool 0"});
  // The stale objects have already left the manager's children; the frame gives queued destruction
  // a chance to run before the lookup by name.
  runtime.Step(0.02f);
  EXPECT_EQ(GameObject::Find("Stale"), nullptr);
}

TEST_F(Pool, WithoutDefinitionsNothingIsBuiltAndUndefinedTypesGiveNothing) {
  PoolManager* pool = Manager([](PoolManager&, GameObject&) {});
  EXPECT_EQ(pool->transform()->childCount(), 0);
  EXPECT_EQ(pool->Dequeue(kType), nullptr);
  GameObject* stray = GameObject::Create("Stray");
  // With no pool for the type, Queue must leave the object as it found it: still active and not
  // moved under any holder.
  pool->Queue(kType, stray);
  EXPECT_TRUE(stray->activeSelf());
  EXPECT_EQ(stray->transform()->parent(), nullptr);
}

TEST_F(Pool, TheResetTakesBackEveryObjectHandedOut) {
  PoolManager* pool = Manager(Single(&coin, 2));
  GameObject* a = pool->Dequeue(kType);
  GameObject* b = pool->Dequeue(kType);
  GameObject* c = pool->Dequeue(kType);  // grown
  a->transform()->SetParent(nullptr);
  // The active list is walked from its end, so a, b, c go back as c, b, a. That leaves a at the
  // end of the available list, the place Dequeue takes from. The detached a must also return under
  // the type's holder.
  pool->OnCoreLoop_Reset();
  EXPECT_TRUE(pool->ActiveObjects.at(kType).List.empty());
  const auto& available = pool->AvailableObjects.at(kType).List;
  ASSERT_EQ(available.size(), 3u);
  EXPECT_EQ(available[0].Get(), c) << "walked from the last handed out to the first";
  EXPECT_EQ(available[2].Get(), a);
  for (GameObject* o : {a, b, c}) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool->PoolHolderType.at(kType).Get());
}

TEST_F(Pool, ASecondManagerRemovesItselfAndBuildsNothing) {
  PoolManager* first = Manager(Single(&coin, 1));
  PoolManager* second = Manager(Single(&coin, 4));
  EXPECT_EQ(PoolManager::Instance(), first);
  EXPECT_EQ(second->transform()->childCount(), 0);
  // Removal is only queued, so the second object can still be inspected here; its four requested
  // copies were never made.
  EXPECT_TRUE(second->gameObject()->IsDestroyQueued());
}

TEST_F(Pool, TheListBackedDictionaryKeepsTheLastValueOfARepeatedKey) {
  QuorvaneSDKSlim::DictionaryPoolTypeListTransform d;
  GameObject* x = GameObject::Create("X");
  GameObject* y = GameObject::Create("Y");
  d.keyData = {kType, kType};
  d.valueData = {x->transform(), y->transform()};
  // Reads the parallel lists in order, so the second entry for the key overwrites x with y.
  // Writing back goes from the dictionary to the lists, which shrinks them from two entries to
  // one.
  d.OnAfterDeserialize();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d.at(kType).Get(), y->transform());
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keyData.size(), 1u);
  EXPECT_EQ(d.valueData[0].Get(), y->transform());
}

}  // namespace
