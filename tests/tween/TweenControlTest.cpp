// Identifiers and targets, killing, destroyed targets, delayed calls and callbacks that change
// the tweens while they run.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "tween/TweenTestSupport.h"

using namespace engine;
using tween_test::TweenWorld;

TEST_F(TweenWorld, KillingAnObjectMatchesItsIdentifierAndItsTargetButIntegersMatchIdentifiersOnly) {
  GameObject* body = GameObject::Create("body");
  GameObject* other = GameObject::Create("other");
  Tween bounce = Tween::LocalMoveY(body->transform(), 0.5f, 0.1f).SetLoops(-1).SetId(body);
  Tween turn = Tween::LookAt(body->transform(), Vector3(0, 0, 5), 0.15f);  // target only
  Tween elsewhere = Tween::LocalMoveX(other->transform(), 1, 1).SetId(other);
  Tween numbered = Tween::LocalMoveZ(other->transform(), 1, 1).SetId(int64_t(body->transform()->GetInstanceID()));

  EXPECT_TRUE(Tween::IsTweening(body));
  EXPECT_TRUE(Tween::IsTweening(body->transform()));
  EXPECT_EQ(Tween::Kill(body), 1);  // the bounce: its identifier is the object
  EXPECT_FALSE(bounce.IsActive());
  EXPECT_TRUE(turn.IsActive());
  EXPECT_EQ(Tween::Kill(int64_t(body->transform()->GetInstanceID())), 1);  // the numbered one only
  EXPECT_TRUE(turn.IsActive());
  EXPECT_FALSE(numbered.IsActive());
  EXPECT_EQ(Tween::Kill(body->transform()), 1);  // the look-at: the transform is its target
  EXPECT_FALSE(turn.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
  EXPECT_FALSE(Tween::IsTweening(body->transform()));
  EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenWorld, KillWithCompleteLandsFiniteTweensOnTheirEndAndStopsEndlessOnesWhereTheyAre) {
  Transform* t = MakeObject();
  std::vector<std::string> log;
  Tween::Scale(t, Vector3(2), 1.0f).SetId(7).OnComplete([&] { log.push_back("scaled"); });
  Tween::LocalMoveX(t, 4, 1.0f).SetEase(Ease::Linear).SetLoops(-1).SetId(7).OnComplete([&] { log.push_back("never"); });
  Tween::LocalMoveY(t, 3, 1.0f).SetLoops(3, LoopType::Yoyo).SetId(7);
  Frames(2);
  EXPECT_EQ(Tween::Kill(7, true), 3);
  EXPECT_EQ(t->localScale(), Vector3(2));
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);  // where the endless loop stood
  EXPECT_FLOAT_EQ(t->localPosition().y, 3);  // three yoyo plays end at the far end
  EXPECT_EQ(log, (std::vector<std::string>{"scaled"}));
  Frames(4);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
}

TEST_F(TweenWorld, KillWithoutCompleteLeavesTheValueAndSkipsTheCallbacks) {
  Transform* t = MakeObject();
  bool completed = false;
  Tween tween = Tween::LocalMoveX(t, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Frames(4);
  tween.Kill();
  Frames(8);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
  tween.Kill(true);  // a dead handle does nothing
  EXPECT_FALSE(completed);
}

TEST_F(TweenWorld, ADestroyedTargetStopsItsTweensSilently) {
  GameObject* diamond = GameObject::Create("diamond");
  bool called = false;
  Tween::LocalMoveY(diamond->transform(), 0.5f, 1).SetLoops(-1).SetId(diamond);
  Tween::Scale(diamond->transform(), 2, 0.5f).OnComplete([&] { called = true; });
  Frames(2);
  const auto id = diamond->GetInstanceID();  // the pointer dangles once the object is gone
  Destroy(diamond);
  Frames(1);  // gone at the end of this frame
  EXPECT_FALSE(Tween::IsTweening(int64_t(id)));
  Frames(8);
  EXPECT_FALSE(called);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenWorld, DelayedCallsRunOnTheirClockAndNotAfterTheirLinkedOwnerIsGone) {
  struct Owner : Behaviour {};
  auto* owner = GameObject::Create("weapon")->AddComponent<Owner>();
  std::vector<std::string> log;
  Tween::DelayedCall(0.5f, [&] { log.push_back("scaled"); });
  Tween::DelayedCall(0.5f, [&] { log.push_back("real"); }).SetUpdate(true);
  Tween::DelayedCall(0.25f, [&] { log.push_back("owned"); }).SetLink(owner);
  Time::SetTimeScale(0.5f);
  Destroy(owner->gameObject());
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(TweenWorld, ATweenMadeDuringAFrameStartsFromThatMomentAndAZeroLengthOneLandsAtOnce) {
  struct Starter : Behaviour {
    void Update() override {
      if (Time::frameCount() != 2) return;
      Tween::LocalMoveX(transform(), 1, 0.5f).SetEase(Ease::Linear);
      Tween::LocalMoveY(transform(), 9, 0);
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Starter>();
  Frames(1);
  Frames(1);  // frame 2: made in Update, advanced by nothing yet, the zero-length one done
  EXPECT_FLOAT_EQ(s->transform()->localPosition().x, 0);
  EXPECT_FLOAT_EQ(s->transform()->localPosition().y, 9);
  Frames(2);
  EXPECT_FLOAT_EQ(s->transform()->localPosition().x, 0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(s->transform()->localPosition().x, 1);
}

TEST_F(TweenWorld, CallbacksMayKillAndStartTweensWhileTweensAdvance) {
  Transform* a = MakeObject("a");
  Transform* b = MakeObject("b");
  std::vector<std::string> log;
  // A tween that kills itself as it starts applies nothing more.
  Tween::LocalMoveZ(a, 5, 0.25f).SetId(a).OnStart([&] {
    log.push_back("start kills own");
    Tween::Kill(a);
  });
  // A completion that starts a new tween and kills a tween due to complete later in the same frame.
  Tween later;
  Tween::LocalMoveX(b, 1, 0.25f).OnComplete([&] {
    log.push_back("first completed");
    later.Kill();
    Tween::LocalMoveX(b, 3, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("chained completed"); });
  });
  later = Tween::LocalMoveY(b, 7, 0.25f).OnComplete([&] { log.push_back("later completed"); });
  Frames(2);
  EXPECT_FLOAT_EQ(a->localPosition().z, 0);
  EXPECT_FLOAT_EQ(b->localPosition().x, 1);
  EXPECT_FALSE(later.IsActive());
  Frames(1);
  EXPECT_FLOAT_EQ(b->localPosition().x, 2);  // the chained tween started from the completion
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start kills own", "first completed", "chained completed"}));
}

TEST_F(TweenWorld, KillingEverythingFromACallbackDuringAKillIsSafe) {
  Transform* t = MakeObject();
  int completions = 0;
  for (int i = 0; i < 5; ++i)
    Tween::LocalMoveX(t, float(i), 1).SetId(3).OnComplete([&] {
      ++completions;
      Tween::KillAll(true);
    });
  Tween::Kill(3, true);
  EXPECT_EQ(completions, 5);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  Frames(2);
}

TEST_F(TweenWorld, RecordsAreReusedAndOldHandlesStayDead) {
  Transform* t = MakeObject();
  Tween first = Tween::LocalMoveX(t, 1, 0.125f);
  Frames(1);
  EXPECT_FALSE(first.IsActive());
  Tween second = Tween::LocalMoveX(t, 2, 1);  // takes the freed record
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(first.IsActive());
  first.Kill();
  EXPECT_TRUE(second.IsActive());
}
