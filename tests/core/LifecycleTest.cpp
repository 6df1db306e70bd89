/*
 * Pins the order in which the runtime calls a behaviour's methods, and when objects appear, turn
 * off and die. Probe and the smaller behaviours append to the shared g_log, and the tests compare
 * the whole log, so an extra, missing or misplaced call fails them. Objects are built first, then
 * frames are run through runtime.Step or Advance; some tests clear the log in between to leave out
 * the setup calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// Logs each callback as tagName plus the method's name, so several probes can share one log and
// still be told apart.
struct Probe : Behaviour {
  std::string tagName;
  explicit Probe(std::string n = "p") : tagName(std::move(n)) {}
  void Awake() override { g_log.push_back(tagName + ".Awake"); }
  void OnEnable() override { g_log.push_back(tagName + ".OnEnable"); }
  void Start() override { g_log.push_back(tagName + ".Start"); }
  void FixedUpdate() override { g_log.push_back(tagName + ".FixedUpdate"); }
  void Update() override { g_log.push_back(tagName + ".Update"); }
  void LateUpdate() override { g_log.push_back(tagName + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(tagName + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tagName + ".OnDestroy"); }
};

struct Spawner : Behaviour {
  void Update() override {
    if (spawned) return;
    spawned = true;
    // Awake and OnEnable run inside AddComponent, which is why the log shows them ahead of
    // "spawned".
    GameObject::Create("child")->AddComponent<Probe>("late");
    g_log.push_back("spawned");
  }
  bool spawned = false;
};

class Lifecycle : public ::testing::Test {
 protected:
  // No fixed steps unless a test asks for them, so the logs show the frame phases alone.
  void SetUp() override {
    g_log.clear();
    runtime.time().fixedDeltaTime = 1000.0f;
  }
  Runtime runtime;
};
}  // namespace

TEST_F(Lifecycle, OrderOfTheFirstFrameIsAwakeEnableStartFixedUpdateLate) {
  // Equal to the step below, so that the frame holds exactly one FixedUpdate.
  runtime.time().fixedDeltaTime = 1.0f / 60.0f;
  GameObject::Create("a")->AddComponent<Probe>("a");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  runtime.Step(1.0f / 60.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                              "a.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeLateUpdateButIsNotUpdatedThatFrame) {
  GameObject::Create("s")->AddComponent<Spawner>();
  runtime.Step(0.001f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable", "spawned", "late.Start", "late.LateUpdate"}));
}

// Destroy marks the parent and the child goes with it. Both still get their Update and LateUpdate
// in the next Step; then OnDisable runs for the whole subtree, parent first, before the first
// OnDestroy. A change that finished one object before starting the next would break this order.
TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndRefsTurnNull) {
  GameObject* parent = GameObject::Create("parent");
  parent->AddComponent<Probe>("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  Ref<Probe> childProbe = child->AddComponent<Probe>("child");
  Ref<GameObject> parentRef = parent;
  runtime.Step(0.01f);
  g_log.clear();
  Destroy(parent);
  EXPECT_TRUE(parentRef);  // still alive until the end of the frame
  runtime.Step(0.01f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(g_log, (std::vector<std::string>{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                                              "parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                              "child.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
  Ref<GameObject> o = GameObject::Create("o");
  Destroy(o.Get(), 0.5f);
  runtime.time().timeScale = 0.5f;
  // 0.9 * 0.5 = 0.45 is short of the 0.5 s delay; the next call adds 0.2 * 0.5 = 0.1 and reaches
  // 0.55. Counting unscaled time would destroy the object in the first call.
  runtime.Advance(0.9f, 0.1f);  // 0.45 s of game time
  EXPECT_TRUE(o);
  runtime.Advance(0.2f, 0.1f);
  EXPECT_FALSE(o);
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationEnablesAgain) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  child->AddComponent<Probe>("c");
  g_log.clear();
  root->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the object's own switch, and turning the root off leaves it alone;
  // activeInHierarchy also depends on the parents.
  EXPECT_TRUE(child->activeSelf());
  runtime.Step(0.01f);
  root->SetActive(true);
  runtime.Step(0.01f);
  // The probe was turned off before its first frame, so the first Step logs nothing and Start is
  // still owed after reactivation. Awake is not repeated.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  GameObject* root = GameObject::Create("root");
  root->SetActive(false);
  // Adding a component to an inactive object leaves even Awake pending, unlike on an active one.
  root->AddComponent<Probe>("p");
  EXPECT_TRUE(g_log.empty());
  root->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdatesAndKeepsItsStartForLater) {
  GameObject* o = GameObject::Create("o");
  Probe* p = o->AddComponent<Probe>("p");
  p->SetEnabled(false);
  runtime.Step(0.01f);
  p->SetEnabled(true);
  runtime.Step(0.01f);
  // OnEnable comes twice but Start once, in the first frame that finds the behaviour enabled.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start",
                                              "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, DontDestroyOnLoadRootsSurviveASceneLoad) {
  Ref<GameObject> keep = GameObject::Create("keep");
  Ref<GameObject> gone = GameObject::Create("gone");
  DontDestroyOnLoad(keep.Get());
  bool loaded = false;
  // The lambda writes to a local by reference, so it must run before the test returns; the results
  // are read after the Step.
  runtime.LoadScene([&] { loaded = GameObject::Create("fresh") != nullptr; });
  runtime.Step(0.01f);
  EXPECT_TRUE(keep);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(loaded);
}

TEST_F(Lifecycle, SearchesFollowHierarchyOrder) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c");
  Probe* pb = b->AddComponent<Probe>("b");
  Probe* pc = c->AddComponent<Probe>("c");
  Probe* pa = a->AddComponent<Probe>("a");
  // The probes were added in the order b, c, a, but the result goes down the tree: a, its child b,
  // then the next root c.
  EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{pa, pb, pc}));
  // The search begins at the object itself, so b's own probe wins over the one on a.
  EXPECT_EQ(b->GetComponentInParent<Probe>(), pb);
  EXPECT_EQ(GameObject::Find("a/b"), b);
  // A path below a transform skips empty segments; a missing name anywhere finds nothing.
  EXPECT_EQ(a->transform()->Find("b"), b->transform());
  EXPECT_EQ(a->transform()->Find("/b//"), b->transform());
  EXPECT_EQ(a->transform()->Find(""), a->transform());
  EXPECT_EQ(a->transform()->Find("b/x"), nullptr);
  // Names must match whole: "bb" does not find "b".
  EXPECT_EQ(a->transform()->Find("bb"), nullptr);
  b->transform()->SetSiblingIndex(0);
  c->transform()->SetParent(a->transform());
  // The tree is now a with the children c and b, so c's probe comes before b's in the search
  // below.
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(a->transform()->GetChild(0), c->transform());
  EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{pa, pc, pb}));
}

namespace {
// Overrides only LateUpdate; its own Update is the empty default, so the frame stops calling it.
struct LateOnly : Behaviour {
  void LateUpdate() override { g_log.push_back("late.LateUpdate"); }
};
// Takes its Update from LateOnly's base and adds one of its own: it must keep getting both.
struct LateAndUpdate : LateOnly {
  void Update() override { g_log.push_back("both.Update"); }
};
}  // namespace

TEST_F(Lifecycle, PhasesABehaviourDoesNotOverrideAreSkippedAndTheOthersKeepComing) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<LateOnly>();
  auto* both = o->AddComponent<LateAndUpdate>();
  for (int frame = 0; frame < 3; ++frame) runtime.Step(0.001f);
  // One Update, from the derived type, and two LateUpdates, as both behaviours share the inherited
  // one.
  const std::vector<std::string> frame = {"both.Update", "late.LateUpdate", "late.LateUpdate"};
  std::vector<std::string> three;
  for (int i = 0; i < 3; ++i) three.insert(three.end(), frame.begin(), frame.end());
  EXPECT_EQ(g_log, three);
  g_log.clear();
  both->SetEnabled(false);
  runtime.Step(0.001f);
  both->SetEnabled(true);
  runtime.Step(0.001f);
  // The first entry is the frame with the second behaviour disabled. The other three are a full
  // frame again: enabling must bring back both of its phases.
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.LateUpdate", "both.Update", "late.LateUpdate", "late.LateUpdate"}));
}
