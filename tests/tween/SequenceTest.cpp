// Timelines of tweens and callbacks.
#include <string>
#include <vector>

#include "tween/TweenTestSupport.h"

using namespace engine;
using tween_test::TweenWorld;

namespace {
class Sequences : public TweenWorld {
 protected:
  // The stamp is the unscaled time of the frame in which the callback runs, not its place on the
  // timeline, so callbacks fired within one step share it. The callback holds a pointer to the
  // fixture.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(Time::unscaledTime())); };
  }
  std::vector<std::string> log;
};
}  // namespace

TEST_F(Sequences, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
  Transform* t = MakeObject();
  Sequence s = Sequence::Create()
                   .Append(Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))   // 0 .. 0.5
                   .Append(Tween::LocalMoveY(t, 1, 0.5f).SetEase(Ease::Linear))   // 0.5 .. 1
                   .Join(Tween::Scale(t, 2, 0.25f).SetEase(Ease::Linear))          // 0.5 .. 0.75
                   .Insert(0.25f, Tween::LocalMoveZ(t, 1, 0.25f).SetEase(Ease::Linear));  // 0.25 .. 0.5
  // Join starts with the tween appended before it and Insert takes an absolute time; neither
  // reaches past 1 s here, so the two appended moves alone set the length.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // A frame is 0.125 s. X is at 0.375 / 0.5 = 0.75, and Z, which began at 0.25, is at 0.125 / 0.25
  // = 0.5.
  Frames(3);  // 0.375 s
  EXPECT_EQ(t->localPosition(), Vector3(0.75f, 0, 0.5f));
  // Y is half way through its 0.5 s, while the joined scale ends exactly here.
  Frames(3);  // 0.75 s
  EXPECT_EQ(t->localPosition(), Vector3(1, 0.5f, 1));
  EXPECT_EQ(t->localScale(), Vector3(2));
  Frames(2);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 1));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Sequences, CallbacksAndCompletionsKeepTimeOrderWithinOneLongStep) {
  Transform* t = MakeObject();
  // On the timeline: move from 0 to 0.125, "inserted" at 0.0625, "appended" at 0.125, a gap until
  // 0.25, then the second move until 0.375.
  Sequence::Create()
      .Append(Tween::LocalMoveX(t, 1, 0.125f).OnComplete(Note("moved")))
      .InsertCallback(0.0625f, Note("inserted"))
      .AppendCallback(Note("appended"))
      .AppendInterval(0.125f)
      .Append(Tween::LocalMoveY(t, 1, 0.125f).OnStart(Note("second starts")))
      .OnComplete(Note("done"));
  // One step crosses four events, so they share a stamp and only their order tells them apart.
  // "inserted" comes before "moved" although it was added later; "moved" and "appended" both fall
  // at 0.125 and the completion goes first.
  runtime.Step(0.25f);  // to the start of the last tween
  runtime.Step(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"inserted@0.250000", "moved@0.250000", "appended@0.250000",
                                            "second starts@0.250000", "done@0.500000"}));
}

TEST_F(Sequences, AnUnscaledSequenceRunsOnRealTimeUnderSlowMotion) {
  Transform* icon = MakeObject("icon");
  bool counted = false;
  // At this scale four frames are just 0.15 s of game time, too little to finish the first move;
  // the checks below hold only on real time.
  Time::SetTimeScale(0.3f);
  Sequence::Create()
      .Append(Tween::LocalMoveY(icon, 100, 0.5f).SetRelative())
      .Append(Tween::LocalMove(icon, Vector3(0), 0.5f).SetEase(Ease::Linear))
      .Append(Tween::Scale(icon, 3, 0.25f))
      .SetUpdate(true)
      .OnComplete([&] { counted = true; });
  // 0.5 s of real time. The relative move adds 100 to a start of 0.
  Frames(4);
  EXPECT_FLOAT_EQ(icon->localPosition().y, 100);
  Frames(4);
  EXPECT_EQ(icon->localPosition(), Vector3(0));
  Frames(2);
  EXPECT_TRUE(counted);
  EXPECT_EQ(icon->localScale(), Vector3(3));
}

TEST_F(Sequences, EndlessRestartingSequencesReplayTheirCallbacksAndStartValues) {
  Transform* t = MakeObject();
  int calls = 0;
  Sequence s = Sequence::Create()
                   .InsertCallback(0, [&] { ++calls; })
                   .Append(Tween::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear))
                   .Append(Tween::LocalMoveX(t, 3, 0.25f).SetEase(Ease::Linear))
                   .SetLoops(-1, LoopType::Restart);
  // Half way through the first move, from 0 to 1.
  Frames(1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
  // 14 frames in all. A loop lasts 0.5 s, so the fourth began at 1.5 s and its first move has just
  // ended at 1.
  Frames(13);  // 1.75 s: the fourth loop, its second move about to begin
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  // Half way from 1 to 3. Four loops have begun, each with one call.
  Frames(1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);
  EXPECT_EQ(calls, 4);
  Frames(1);  // 2 s: the fifth loop begins at the start value
  EXPECT_FLOAT_EQ(t->localPosition().x, 0);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(Sequences, YoyoSequencesPlayTheirTimelineBackwards) {
  Transform* t = MakeObject();
  std::vector<std::string> order;
  Sequence::Create()
      .Append(Tween::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear))
      .InsertCallback(0.3f, [&] { order.push_back("mid"); })
      .Append(Tween::LocalMoveY(t, 1, 0.25f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // The whole timeline forwards, 0.5 s, passing the callback at 0.3.
  Frames(4);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
  // 0.625 s is mirrored to 0.375 on the timeline, half way through the second move.
  Frames(1);  // back through the second move
  EXPECT_EQ(t->localPosition(), Vector3(1, 0.5f, 0));
  Frames(3);
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
  // The callback fires once in each direction, the second time at about 0.7 s, when the playback
  // passes 0.3 again.
  EXPECT_EQ(order, (std::vector<std::string>{"mid", "mid"}));
}

TEST_F(Sequences, KillingWithCompleteRunsWhatIsLeftInOrder) {
  Transform* t = MakeObject();
  Sequence s = Sequence::Create()
                   .Append(Tween::LocalMoveX(t, 1, 1).OnComplete(Note("x")))
                   .AppendCallback(Note("between"))
                   .Append(Tween::LocalMoveY(t, 1, 1))
                   .InsertCallback(1.5f, Note("late"))
                   .OnComplete(Note("done"))
                   .SetId(9);
  // Only an eighth of the first move has played, so nearly all of the 2 s timeline is left for the
  // kill.
  Frames(1);
  // The second argument asks for completion: the tweens jump to their end values and the remaining
  // callbacks run in timeline order, all within this call and so with the same stamp.
  Tween::Kill(9, true);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"x@0.125000", "between@0.125000", "late@0.125000", "done@0.125000"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ASequenceKilledByItsOwnCallbackStopsThere) {
  Transform* t = MakeObject();
  // Declared before it is assigned because the callback captures it by reference; by the time the
  // callback runs, it holds the finished sequence.
  Sequence s;
  s = Sequence::Create()
          .Append(Tween::LocalMoveX(t, 1, 0.25f))
          .AppendCallback([&] { s.Kill(); })
          .Append(Tween::LocalMoveY(t, 1, 0.25f))
          .OnComplete(Note("never"));
  // 1 s is twice the length of the timeline, so the second move and the completion had ample time
  // to run if the kill had failed.
  Frames(8);
  EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Sequences, NestedTweensThatStopLeaveTheRestOfTheSequencePlaying) {
  GameObject* icon = GameObject::Create("icon");
  Transform* counter = MakeObject("counter");
  Transform* other = MakeObject("other");
  bool done = false;
  // The handle is kept outside the sequence so that the callback at 0.25 s can stop this nested
  // tween half way.
  Tween killedByHand = Tween::LocalMoveY(other, 5, 0.5f).OnComplete(Note("killed tween completed"));
  Sequence::Create()
      .Append(Tween::LocalMoveX(icon->transform(), 1, 0.25f))
      .AppendCallback([&] {
        Destroy(icon);
        killedByHand.Kill();
      })
      .Append(Tween::LocalMoveX(icon->transform(), 5, 0.25f).OnComplete(Note("dead target completed")))
      .Join(Tween::PunchScale(counter, Vector3(0.2f), 0.25f))
      .Insert(0, killedByHand)
      .OnComplete([&] { done = true; });
  // 0.375 s: the callback has destroyed the icon and killed the nested tween, and the appended
  // move has lost its target.
  Frames(3);
  // A tween made while the sequence still runs must not be taken for the stopped one.
  Tween newcomer = Tween::LocalMoveX(other, -3, 10).SetEase(Ease::Linear);
  Frames(3);
  // The sequence still completes at 0.5 s, although two of its items stopped early without calling
  // their own completions.
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(counter->localScale(), Vector3(1));
  EXPECT_LT(other->localPosition().y, 5);
  EXPECT_FALSE(killedByHand.IsActive());
  EXPECT_TRUE(newcomer.IsActive());
  // Three frames of a 10 s move from 0 to -3 give -0.1125, so the newcomer has run at its own
  // pace, untouched by the sequence.
  EXPECT_NEAR(other->localPosition().x, -3 * 0.375f / 10, 1e-5f);
}

TEST_F(Sequences, ItemsAreRefusedOnceASequencePlaysAndNestedTweensDoNotRunAlone) {
  Transform* t = MakeObject();
  Tween inner = Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear);
  Sequence s = Sequence::Create().AppendInterval(0.5f).Append(inner);
  Frames(2);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0);  // waits for its place on the timeline
  s.Append(Tween::LocalMoveY(t, 1, 0.1f));   // refused: the sequence has started
  // Had the append been accepted, the length would be 1.1.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // 1 s in all: the inner move has had its place from 0.5 to 1.
  Frames(6);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1);   // the refused tween ran on its own
}

TEST_F(Sequences, SequencesNestAndRestartTheirInnerTimelines) {
  Transform* t = MakeObject();
  Sequence inner = Sequence::Create()
                       .Append(Tween::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear))
                       .Append(Tween::LocalMoveX(t, 0, 0.25f).SetEase(Ease::Linear))
                       .SetLoops(2);
  // The inner sequence counts with both loops, 2 * 0.5 s, so the outer callback falls at 0.25 + 1
  // = 1.25 s.
  Sequence::Create().AppendInterval(0.25f).Append(inner).AppendCallback(Note("outer done"));
  Frames(5);  // 0.625 s: the inner first loop, half way back
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
  // 0.625 s into the inner sequence is 0.125 s into its second loop, so x is rising again from 0.
  Frames(2);  // 0.875 s: the inner second loop, half way out again
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"outer done@1.250000"}));
}
