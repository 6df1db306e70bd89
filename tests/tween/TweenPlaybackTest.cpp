// Durations, delays, eases, loops, relative and from values, unscaled time.
#include <vector>

#include "engine/tween/PunchShake.h"
#include "tween/TweenTestSupport.h"

using namespace engine;
using tween_test::TweenWorld;

// Plays tweens through time in small steps and compares what they write with values worked out by
// hand. Most tests pose an object, start a tween on it, step the runtime with Frames and read the
// transform back; the ease and shape tests call plain functions and need no runtime. A default
// frame lasts 0.125 s, which a float holds exactly, so elapsed times add up without rounding and
// many checks can ask for the end value itself: four frames are half a second, eight are one.
TEST(Eases, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The loop walks the enumerators by number, so it covers whatever is declared from Linear to
  // InOutBounce; an ease declared outside that range goes unchecked.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(EaseValue(Ease(e), 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(Ease(e), 1.0f), 1.0f, 1e-5f);
  }
}

TEST(Eases, CurvesHaveTheirShapeInBetween) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Worked by hand at t: OutQuad is 1 - (1 - 0.5)^2 = 0.75, OutCubic is 1 - 0.5^3 = 0.875, and
  // InOutQuad in its first half is 2 * 0.25^2 = 0.125. OutBounce at 0.5 lies in its second arc:
  // 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << int(c.ease);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots on the way
}

TEST_F(TweenWorld, AMoveUsesOutQuadByDefaultAndLandsOnItsEnd) {
  Transform* t = MakeObject();
  Tween move = Tween::Move(t, Vector3(8, 0, 0), 1.0f);
  Frames(4);  // 0.5 s
  // No ease was set, so half the time gives three quarters of the way: 6 of 8. A linear default
  // would stand at 4 here.
  EXPECT_NEAR(t->position().x, 8 * 0.75f, 1e-4f);
  EXPECT_TRUE(move.IsActive());
  Frames(4);
  EXPECT_FLOAT_EQ(t->position().x, 8);
  EXPECT_FALSE(move.IsActive());
  // Two frames past the end show that the finished tween neither overshoots nor writes a start
  // value back.
  Frames(2);
  EXPECT_FLOAT_EQ(t->position().x, 8);
}

TEST_F(TweenWorld, PerAxisMovesLeaveTheOtherAxesToOthers) {
  Transform* t = MakeObject();
  t->SetLocalPosition(Vector3(1, 2, 3));
  Tween::LocalMoveY(t, 6, 0.5f).SetEase(Ease::Linear);
  // MoveZ works in world space and LocalMoveY in the parent's, but the object has no parent, so
  // both write to the same three numbers.
  Tween::MoveZ(t, 7, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  // The y and z passed in are the current ones, so only x changes. Had either tween written a
  // whole vector remembered from its start, x would fall back to 1 on the next frame.
  t->SetLocalPosition(Vector3(9, t->localPosition().y, t->localPosition().z));  // someone else moves x
  Frames(2);
  EXPECT_EQ(t->localPosition(), Vector3(9, 6, 7));
}

TEST_F(TweenWorld, TheStartValueIsReadWhenTheDelayEnds) {
  Transform* t = MakeObject();
  bool started = false;
  Tween::Move(t, Vector3(10, 0, 0), 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { started = true; });
  Frames(2);
  EXPECT_FALSE(started);
  t->SetPosition(Vector3(2, 0, 0));  // moved while the tween waits
  // These two frames bring the wait to 0.5 s: the tween has started but has no progress yet, so x
  // still reads 2.
  Frames(2);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(t->position().x, 2);
  // Half of the 1 s play: 2 + (10 - 2) * 0.5 = 6. A start value captured when the tween was made
  // would give 5 instead.
  Frames(4);  // half way from 2 to 10
  EXPECT_NEAR(t->position().x, 6, 1e-4f);
}

TEST_F(TweenWorld, EndlessRestartLoopsJumpBackToTheStartEveryLoop) {
  Transform* t = MakeObject();
  GameObject* owner = GameObject::Create("owner");
  Tween::LocalMoveY(t, 0.5f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).SetId(owner);
  // 42 frames are five whole loops and a quarter of the sixth: 0.5 * 0.25 = 0.125.
  Frames(8 * 5 + 2);  // 5.25 s
  EXPECT_NEAR(t->localPosition().y, 0.125f, 1e-4f);
  // The owner is not the object being moved, so this match can come only from the identifier.
  EXPECT_TRUE(Tween::IsTweening(owner));
}

TEST_F(TweenWorld, YoyoLoopsComeBackAndReportEveryLoop) {
  Transform* t = MakeObject();
  int steps = 0, completions = 0;
  Tween::LocalMoveX(t, 4, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completions; });
  Frames(4);  // at the end of the first loop
  EXPECT_FLOAT_EQ(t->localPosition().x, 4);
  Frames(2);  // half way back
  EXPECT_NEAR(t->localPosition().x, 2, 1e-4f);
  // Two of these frames finish the way back at 1 s; the other two would expose a third loop or a
  // repeated callback.
  Frames(4);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0);
  // The last loop reports a step as well as the completion, hence two steps for two loops.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenWorld, IncrementalLoopsCarryOnFromTheEnd) {
  Transform* t = MakeObject();
  // Three loops of 0.25 s fill the six frames, each starting from the end of the one before: 0 to
  // 1, 1 to 2, 2 to 3. Restarting loops would end at 1.
  Tween::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  Frames(6);
  EXPECT_FLOAT_EQ(t->localPosition().x, 3);
}

TEST_F(TweenWorld, RelativeAndFromValues) {
  Transform* mover = MakeObject();
  mover->SetLocalPosition(Vector3(0, 100, 0));
  // The start is 100 and the value is 100 as well, so an absolute move would stay put while a
  // relative one ends at 200.
  Tween::LocalMoveY(mover, 100, 0.5f).SetRelative();

  Transform* popper = MakeObject();
  popper->SetLocalScale(Vector3(2));
  // The current scale, 2, is evaluated as an argument before From writes 1.5, so it survives as
  // the end value.
  Tween::Scale(popper, popper->localScale(), 0.5f).From(1.5f);
  EXPECT_EQ(popper->localScale(), Vector3(1.5f));  // set at once

  Transform* grower = MakeObject();
  grower->SetLocalScale(Vector3(3));
  Tween::Scale(grower, Vector3(0), 0.5f).From();  // from zero to its own scale
  EXPECT_EQ(grower->localScale(), Vector3(0));

  Frames(4);
  EXPECT_FLOAT_EQ(mover->localPosition().y, 200);
  EXPECT_EQ(popper->localScale(), Vector3(2));
  EXPECT_EQ(grower->localScale(), Vector3(3));
}

TEST_F(TweenWorld, UnscaledTweensIgnoreASlowedTimeScale) {
  Transform* ui = MakeObject("ui");
  Transform* world = MakeObject("world");
  Tween::LocalMoveX(ui, 1, 1.0f).SetUpdate(true);
  Tween::LocalMoveX(world, 1, 1.0f);
  // The scale changes after both tweens were made, so it has to be taken into account while they
  // play, not when they are created.
  Time::SetTimeScale(0.25f);
  // One real second ends the unscaled tween but gives the other 0.25 s. OutQuad puts that one at 1
  // - 0.75^2 = 0.4375, just under the bound of 0.5.
  Frames(8);
  EXPECT_FLOAT_EQ(ui->localPosition().x, 1);
  EXPECT_LT(world->localPosition().x, 0.5f);
  // In total 32 frames * 0.125 s * 0.25 = 1 s of scaled time.
  Frames(24);
  EXPECT_FLOAT_EQ(world->localPosition().x, 1);
}

TEST_F(TweenWorld, FloatsTweenThroughAGetterAndASetter) {
  float angle = 90;
  // Both lambdas hold a reference to the local, so it has to outlive the tween; the tween ends
  // after four frames, inside this test.
  Tween::To([&] { return angle; }, [&](float v) { angle = v; }, 13, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  // Half way from 90 to 13: 90 - 77 * 0.5 = 51.5.
  EXPECT_FLOAT_EQ(angle, 51.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(angle, 13);
}

TEST_F(TweenWorld, GotoJumpsIntoTheTweenAndPlaysOnFromThere) {
  Transform* t = MakeObject();
  Tween tween = Tween::LocalMoveX(t, 2, 2.0f).SetEase(Ease::Linear).SetLoops(-1);
  // The tween covers one unit per second, so one second in means x = 1. The value is checked
  // before a frame runs: Goto itself has to write it.
  tween.Goto(1.0f, true);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  Frames(4);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1.5f);
  tween.Pause();
  Frames(4);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1.5f);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  // The 0.5 s spent paused does not count: 1.5 + 0.25 = 1.75. Otherwise x would have run on into
  // the next loop.
  Frames(2);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1.75f);
}

TEST_F(TweenWorld, RotationsTurnTheWayTheirModeSays) {
  Transform* fast = MakeObject();
  Tween::Rotate(fast, Vector3(0, 270, 0), 0.5f);  // the short way: -90 degrees
  Transform* full = MakeObject();
  Tween::LocalRotate(full, Vector3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Transform* added = MakeObject();
  added->SetLocalEulerAngles(Vector3(0, 90, 0));
  Tween::LocalRotate(added, Vector3(0, 0, 90), 0.5f, RotateMode::LocalAxisAdd);
  Frames(1);
  // One frame is a quarter of the time, 0.4375 of the way with OutQuad: about 39 degrees down from
  // 360, or 321. The long way up would read about 118.
  EXPECT_GT(fast->eulerAngles().y, 300.0f);  // going down from 360, not up from 0
  Frames(2);                                 // 0.375 s: a full turn and a half has a quarter to go
  EXPECT_NEAR(full->localEulerAngles().y, 270, 0.01f);
  // Eight frames in total complete the 720 degrees, two full turns, which read as 0 again.
  Frames(5);
  EXPECT_NEAR(fast->eulerAngles().y, 270, 0.01f);
  EXPECT_NEAR(full->localEulerAngles().y, 0, 0.01f);
  const Quaternion expected = EulerToQuaternion(Vector3(0, 90, 0)) * EulerToQuaternion(Vector3(0, 0, 90));
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1.
  EXPECT_NEAR(std::abs(glm::dot(added->localRotation(), expected)), 1.0f, 1e-5f);
}

// Every frame of a rotation against its definition: the Euler angles of the start moved towards
// the end (FastBeyond360), angles added about the object's own axes or the parent's, or the
// shortest turn. One-axis and several-axis angles, other axes fixed at non-zero angles, loops
// that carry on past the end, and a turn of nothing.
struct RotationCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  RotateMode mode;
  // Degrees. What the angles mean depends on the mode: the end for Fast and for FastBeyond360 when
  // not relative, an amount to add otherwise.
  Vector3 startEuler, angles;
  LoopType loopType;
  bool relative = false;  // FastBeyond360: `angles` are added to the start's
};

// TweenWorld already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RotationFrames : public TweenWorld, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationFrames, FollowTheirDefinitionAtEveryFrame) {
  const RotationCase& c = GetParam();
  Transform* t = MakeObject();
  t->SetLocalEulerAngles(c.startEuler);
  const Quaternion initial = t->localRotation();
  // Read back from the stored rotation instead of taken from the case: several Euler triples
  // describe one rotation, and the path between two triples depends on which of them is used.
  const Vector3 from = QuaternionToEuler(initial);
  Tween::LocalRotate(t, c.angles, 0.5f, c.mode).SetEase(Ease::Linear).SetLoops(3, c.loopType).SetRelative(c.relative);
  const Vector3 to = c.relative ? from + c.angles : c.angles;
  // Frame 0 is the pose before any step. Three plays of 0.5 s end at frame 12, so frames 13 and 14
  // check that the end pose holds.
  for (int frame = 0; frame <= 14; ++frame) {
    // Time counted in plays and stopped at 3. Frame 5, for example, is 0.625 / 0.5 = 1.25: a
    // quarter into the second play.
    const float along = std::min(float(frame) * 0.125f, 1.5f) / 0.5f;  // incremental loops go past 1
    // Capped so that the very end, 3.0, counts as the end of the third play and not as the start
    // of a fourth.
    const int loop = std::min(int(along), 2);
    const float local = along - float(loop);
    // A frame on the border between plays belongs to the later one: at frame 4 a restarting loop
    // is back at 0, while frame 12 has no later play and stands at 1.
    float e = frame * 0.125f >= 1.5f ? 1.0f : local;
    if (c.loopType == LoopType::Incremental) e = along;
    if (c.loopType == LoopType::Yoyo && loop == 1) e = 1 - local;  // the second play runs backwards
    Quaternion expected;
    // The modes differ in what is interpolated and on which side it is multiplied. Multiplied on
    // the right, the added turn is about the object's own axes; on the left, about its parent's.
    // FastBeyond360 works on angles, because a quaternion cannot tell 390 degrees from 30.
    switch (c.mode) {
      case RotateMode::FastBeyond360: expected = EulerToQuaternion(from + (to - from) * e); break;
      case RotateMode::LocalAxisAdd: expected = initial * EulerToQuaternion(c.angles * e); break;
      case RotateMode::WorldAxisAdd: expected = EulerToQuaternion(c.angles * e) * initial; break;
      case RotateMode::Fast: expected = glm::slerp(initial, EulerToQuaternion(c.angles), e); break;
    }
    // The dot product is the cosine of half the angle between the two, so 2e-6 allows about 0.23
    // degrees of error. The sign is dropped because opposite quaternions are the same rotation.
    ASSERT_NEAR(std::abs(glm::dot(t->localRotation(), glm::normalize(expected))), 1.0f, 2e-6f)
        << c.name << " frame " << frame;
    Frames(1);
  }
}

// The relative entries end in true. The other two FastBeyond360 entries give end angles, and
// beyond360_still ends where it starts, so its path has no axis to turn about.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotationFrames,
    ::testing::Values(
        RotationCase{"beyond360_y", RotateMode::FastBeyond360, {20, 10, 30}, {0, 390, 0}, LoopType::Restart, true},
        RotationCase{"beyond360_x", RotateMode::FastBeyond360, {20, 10, 30}, {-220, 0, 0}, LoopType::Yoyo, true},
        RotationCase{"beyond360_z", RotateMode::FastBeyond360, {20, 10, 30}, {0, 0, 270}, LoopType::Incremental, true},
        RotationCase{"beyond360_xyz", RotateMode::FastBeyond360, {20, 10, 30}, {90, 200, -40}, LoopType::Restart},
        RotationCase{"beyond360_still", RotateMode::FastBeyond360, {20, 10, 30}, {20, 10, 30}, LoopType::Restart},
        RotationCase{"local_add_x", RotateMode::LocalAxisAdd, {0, 90, 0}, {270, 0, 0}, LoopType::Incremental},
        RotationCase{"local_add_xz", RotateMode::LocalAxisAdd, {0, 90, 0}, {45, 0, 60}, LoopType::Yoyo},
        RotationCase{"world_add_z", RotateMode::WorldAxisAdd, {30, 0, 0}, {0, 0, -120}, LoopType::Incremental},
        RotationCase{"world_add_none", RotateMode::WorldAxisAdd, {30, 0, 0}, {0, 0, 0}, LoopType::Restart},
        RotationCase{"fast", RotateMode::Fast, {0, 30, 0}, {60, 250, 10}, LoopType::Yoyo},
        RotationCase{"fast_still", RotateMode::Fast, {0, 30, 0}, {0, 30, 0}, LoopType::Restart}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST_F(TweenWorld, LookAtWithAnAxisConstraintTurnsAboutThatAxisOnly) {
  Transform* guard = MakeObject();
  guard->SetEulerAngles(Vector3(10, 0, 0));
  // From the origin, x = 5 and z = 5 call for a yaw of 45 degrees. The target's height of 8 would
  // also ask for pitch, but the constraint leaves the guard's own 10 degrees alone.
  Tween::LookAt(guard, Vector3(5, 8, 5), 0.25f, AxisConstraint::Y);
  Transform* free = MakeObject();
  Tween::LookAt(free, Vector3(0, 5, 5), 0.25f);
  Frames(2);
  EXPECT_NEAR(guard->eulerAngles().y, 45, 0.01f);
  EXPECT_NEAR(guard->eulerAngles().x, 10, 0.01f);
  EXPECT_NEAR(free->eulerAngles().x, 315, 0.01f);  // pitched up by 45 degrees
}

// A turn issued every frame while the earlier ones still play (a walker facing its next corner),
// with resets waiting for their delay in between, turns in the parent's space among them and a
// turned parent: after every frame the object stands exactly as when every turn writes its
// rotation (turns with callbacks always do).
TEST_F(TweenWorld, TurnsIssuedEveryFrameLandExactlyWhereEveryWriteWouldLeaveThem) {
  Transform* parent = MakeObject("parent");
  parent->SetEulerAngles(Vector3(0, 30, 10));
  // Plays one fixed script on a new walker and returns its rotation after every frame. The two
  // runs differ in nothing but the empty OnUpdate callback on the per-frame turns.
  auto play = [&](bool withCallbacks) {
    Transform* walker = MakeObject("walker");
    walker->SetParent(parent, false);
    std::vector<Quaternion> frames;
    for (int frame = 0; frame < 24; ++frame) {
      const Vector3 corner(float(frame % 5) - 2, float(frame % 3), 5);
      // A turn lasts 0.2 s, or 12 frames of 1/60 s, so about a dozen overlap once the script is
      // under way.
      const Tween turn = Tween::LookAt(walker, corner, 0.2f);
      if (withCallbacks) turn.OnUpdate([] {});
      if (frame % 4 == 0) Tween::LocalMoveY(walker, 0, 0).SetDelay(0.1f);
      if (frame % 6 == 0) Tween::LookAt(walker, -corner, 0.2f).SetDelay(0.05f);
      if (frame % 7 == 3) Tween::LocalRotate(walker, Vector3(0, 40, 0), 0.1f);  // in the parent's space
      Frames(1, 1.0f / 60);
      frames.push_back(walker->localRotation());
    }
    // Outlasts whatever is still playing: the longest wait and turn take 0.25 s, or 15 frames. The
    // first walker is therefore at rest before the second run begins.
    Frames(20, 1.0f / 60);
    frames.push_back(walker->localRotation());
    return frames;
  };
  const std::vector<Quaternion> written = play(true);
  const std::vector<Quaternion> played = play(false);
  // Has to stop the test on a mismatch, as the loop indexes both lists by the length of one.
  ASSERT_EQ(played.size(), written.size());
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].x, written[i].x) << "frame " << i;  // to the bit
    EXPECT_EQ(played[i].y, written[i].y) << "frame " << i;
    EXPECT_EQ(played[i].z, written[i].z) << "frame " << i;
    EXPECT_EQ(played[i].w, written[i].w) << "frame " << i;
  }
}

TEST_F(TweenWorld, PunchesAndShakesMoveAndComeBackToWhereTheyWere) {
  Transform* button = MakeObject();
  Tween::PunchScale(button, Vector3(0.2f), 0.25f, 10, 1);
  Transform* crate = MakeObject();
  crate->SetLocalPosition(Vector3(1, 2, 3));
  Tween::ShakePosition(crate, 0.25f, 1.0f, 10, 90, false, true);
  float largestScale = 1, largestOffset = 0;
  // Steps of 0.01 s sample the quick swings closely enough to catch their peaks; at the default
  // 0.125 s there would be just two samples.
  for (int i = 0; i < 25; ++i) {
    runtime.Step(0.01f);
    largestScale = std::max(largestScale, button->localScale().x);
    const float offset = glm::length(crate->localPosition() - Vector3(1, 2, 3));
    largestOffset = std::max(largestOffset, offset);
    // With a strength of 1, each axis strays by at most 1, so the offset is no longer than the
    // diagonal, the square root of 3.
    EXPECT_LE(offset, std::sqrt(3.0f) + 1e-4f);
  }
  EXPECT_GT(largestScale, 1.1f);
  EXPECT_LE(largestScale, 1.2f + 1e-4f);
  EXPECT_GT(largestOffset, 0.3f);
  // 25 steps of 0.01 s may sum to slightly less than 0.25 s in floats, so one more makes sure that
  // both tweens have ended.
  runtime.Step(0.01f);
  // Compared exactly: the end has to restore the original values, not merely come close to them.
  EXPECT_EQ(button->localScale(), Vector3(1));
  EXPECT_EQ(crate->localPosition(), Vector3(1, 2, 3));
}

TEST(PunchShakeShapes, ElasticityDecidesHowFarAPunchSwingsBack) {
  const int swings = SwingCount(10, 0.5f);
  float lowest = 0, lowestStiff = 0;
  for (int i = 0; i <= 100; ++i) {
    lowest = std::min(lowest, PunchOffset(Vector3(1), i / 100.0f, swings, 1).x);
    lowestStiff = std::min(lowestStiff, PunchOffset(Vector3(1), i / 100.0f, swings, 0).x);
  }
  EXPECT_LT(lowest, -0.5f);
  // The minimum starts at 0, so a result of 0 means that none of the 101 samples went below the
  // rest position.
  EXPECT_FLOAT_EQ(lowestStiff, 0);
}

TEST(PunchShakeShapes, AShakeReplaysTheSameWayForTheSameSeed) {
  for (float p : {0.1f, 0.37f, 0.8f}) {
    // Two equal calls in a row can only agree if the offset depends on its arguments alone; a
    // shared random generator would have moved on in between.
    EXPECT_EQ(ShakeOffset(Vector3(1), p, 6, 90, true, 42), ShakeOffset(Vector3(1), p, 6, 90, true, 42));
    EXPECT_NE(ShakeOffset(Vector3(1), p, 6, 90, true, 42), ShakeOffset(Vector3(1), p, 6, 90, true, 43));
  }
}
