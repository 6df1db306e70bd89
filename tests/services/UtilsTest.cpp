// The service layer's helpers: muting around ads, store links, descendant search.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "services/ExtensionMethods.h"
#include "services/Utils.h"
#include "tests/services/ServiceWorld.h"

using namespace servicetest;
using QuorvaneSDKSlim::ExtensionMethods;
using QuorvaneSDKSlim::Utils;

using ServiceUtils = ServiceWorld;

// Tests static helpers on small scenes: muting sound around an ad, opening store pages with an
// analytics report, searching descendants by name, and calls that put up with empty functions or
// bad indexes. Muting and unmuting work as a pair, with the sources to restore remembered between
// the two calls. The store link test needs the bootstrap first, since its reports go to that
// analytics manager. The last test needs no fixture, as it touches neither scene nor store.
TEST_F(ServiceUtils, MutingForAnAdGivesBackExactlyTheSoundThatWasPlaying) {
  auto clip = engine::AudioClip::FromSamples("tone", 1, 1000, std::vector<int16_t>(10000, 100));
  auto source = [&](const char* name, bool playing, bool muted) {
    auto* s = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    s->SetClip(clip.get());
    s->SetMute(muted);
    if (playing) s->Play();
    return s;
  };
  // The four sources cover the cases that matter: two are playing and audible, one plays but is
  // already muted, and one is not playing. Only the audible ones should be changed.
  engine::AudioSource* music = source("Music", true, false);
  engine::AudioSource* mutedEffects = source("MutedEffects", true, true);
  engine::AudioSource* idle = source("Idle", false, false);
  engine::AudioSource* goneDuringAd = source("Gone", true, false);

  Utils::MuteAllAudioSources();
  EXPECT_TRUE(music->mute());
  EXPECT_TRUE(goneDuringAd->mute());
  EXPECT_FALSE(idle->mute());
  // Destroyed between the two calls, so one remembered source no longer exists when the sound is
  // given back. Unmuting has to step over it.
  engine::Destroy(goneDuringAd->gameObject());
  Frame();

  Utils::UnMuteAllAudioSources();
  EXPECT_FALSE(music->mute());
  // It was muted before the ad and so was not remembered. Unmuting every source in the scene would
  // wrongly turn it on.
  EXPECT_TRUE(mutedEffects->mute());
  EXPECT_FALSE(idle->mute());

  // A second ad remembers only what is audible then.
  music->SetMute(true);
  Utils::MuteAllAudioSources();
  Utils::UnMuteAllAudioSources();
  // Music was remembered in the first round. Staying muted here shows that the second round did
  // not reuse the old list.
  EXPECT_TRUE(music->mute());
}

TEST_F(ServiceUtils, StoreLinksOpenTheStorePageAndReportItOnlyWithAnIdentifier) {
  Bootstrap();
  // An empty first identifier stops both the page and the report, even though a second one is
  // given.
  Utils::OpenUrlStore("", "123");
  Utils::OpenCrossPromoUrlStore("", "123");
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
  EXPECT_TRUE(analytics->calls.empty());

  Utils::OpenUrlStore("com.tiptoe.stealth", "123");
  Utils::OpenCrossPromoUrlStore("com.other.game", "");
  // The links are built from the first argument alone: "123" appears nowhere, and the empty second
  // argument of the other call changes nothing.
  EXPECT_EQ(engine::Application::OpenedUrls(),
            (std::vector<std::string>{"market://details?id=com.tiptoe.stealth", "market://details?id=com.other.game"}));
  EXPECT_EQ(analytics->calls,
            (std::vector<std::string>{"OpenStoreURL|com.tiptoe.stealth|None", "OpenCrossPromoUrlStore|com.other.game|None"}));
  EXPECT_EQ(Utils::GetUrlStore("com.x", "1"), "market://details?id=com.x");
  EXPECT_EQ(Utils::GetUrlStore("", "1"), "");
  EXPECT_EQ(Utils::GetFuncName("LevelStarted"), "LevelStarted");
  EXPECT_EQ(Utils::GetFuncName(), "");
}

TEST_F(ServiceUtils, DeepChildSearchPrefersDirectChildrenThenEarlierBranches) {
  // Root
  //   A            B         Target (direct)
  //   A/Target     B/Target
  //   A/Deep/Only
  engine::GameObject* root = engine::GameObject::Create("Root");
  // Children are created in the order the search should meet them, which decides the result when a
  // name occurs more than once.
  auto child = [](engine::GameObject* parent, const char* name) { return engine::GameObject::Create(name, parent->transform()); };
  engine::GameObject* a = child(root, "A");
  engine::GameObject* b = child(root, "B");
  engine::GameObject* direct = child(root, "Target");
  engine::GameObject* underA = child(a, "Target");
  child(b, "Target");
  engine::GameObject* only = child(child(a, "Deep"), "Only");
  engine::GameObject* underB = child(b, "InB");
  child(b, "Twin");
  // One Twin lies directly under B, this one a level deeper under A/Deep. The deeper one is
  // expected because the whole subtree of A is searched before B is entered; a search level by
  // level would return the other.
  engine::GameObject* twinUnderDeep = child(a->transform()->Find("Deep")->gameObject(), "Twin");

  // A/Target would come first in a plain depth-first walk. The direct child wins because a node's
  // own children are compared before any of them is entered.
  EXPECT_EQ(ExtensionMethods::FindDeepChild(root->transform(), "Target"), direct->transform());
  EXPECT_EQ(ExtensionMethods::FindDeepChild(a->transform(), "Target"), underA->transform());
  EXPECT_EQ(ExtensionMethods::FindDeepChild(root->transform(), "Only"), only->transform());
  EXPECT_EQ(ExtensionMethods::FindDeepChild(root->transform(), "InB"), underB->transform());
  EXPECT_EQ(ExtensionMethods::FindDeepChild(root->transform(), "Twin"), twinUnderDeep->transform());  // earlier child's subtree
  EXPECT_EQ(ExtensionMethods::FindDeepChild(root->transform(), "Root"), nullptr);  // never the parent itself
  EXPECT_EQ(ExtensionMethods::FindDeepChild(root->transform(), "Nobody"), nullptr);

  only->AddComponent<engine::AudioSource>();
  EXPECT_TRUE(ExtensionMethods::FindDeepChild<engine::AudioSource>(root->transform(), "Only"));
  // Target exists but has no AudioSource, and the result is as empty as for an unknown name, so a
  // caller cannot tell the two cases apart.
  EXPECT_FALSE(ExtensionMethods::FindDeepChild<engine::AudioSource>(root->transform(), "Target"));
  EXPECT_FALSE(ExtensionMethods::FindDeepChild<engine::AudioSource>(root->transform(), "Nobody"));
}

TEST(ServiceHelpers, SafeCallsAndListAccessTolerateWhatIsMissing) {
  int calls = 0;
  ExtensionMethods::InvokeSafe(std::function<void()>());
  ExtensionMethods::InvokeSafe(std::function<void()>([&] { ++calls; }));
  ExtensionMethods::InvokeSafe<int>(std::function<void(int)>(), 3);
  ExtensionMethods::InvokeSafe<int>(std::function<void(int)>([&](int n) { calls += n; }), 3);
  // 1 from the plain call plus 3 from the one with an argument. The two empty functions add
  // nothing and do not throw, as calling an empty std::function directly would.
  EXPECT_EQ(calls, 4);

  const std::vector<std::string> ids{"a", "b"};
  EXPECT_EQ(ExtensionMethods::GetItem(ids, 1), "b");
  // Index 2 is one past the end and -1 lies before the start. Both give the element type's
  // default, an empty string here and 0 for the empty list of ints.
  EXPECT_EQ(ExtensionMethods::GetItem(ids, 2), "");
  EXPECT_EQ(ExtensionMethods::GetItem(ids, -1), "");
  EXPECT_EQ(ExtensionMethods::GetItem(std::vector<int>{}, 0), 0);
}
