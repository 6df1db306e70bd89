/*
 * Feeds raw pointer calls to the input system and checks what the static Input queries report
 * frame by frame. Pointer calls queue events and Frame() steps the runtime to apply them, so a
 * test queues first, steps, then reads. The pressed and released answers hold for one frame, while
 * held and the touch list carry state from frame to frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
class PointerInput : public ::testing::Test {
 protected:
  void Frame() { runtime.Step(1.0f / 60.0f); }
  Runtime runtime;
  // Declared after runtime because members are initialised in this order, and the current system
  // is looked up once the runtime has been constructed.
  InputSystem& input = InputSystem::Current();
};
}  // namespace

TEST_F(PointerInput, PressAndReleaseBetweenTwoFramesAreSeenOnTwoFrames) {
  input.PointerDown(0, {100, 200});
  // Queued before any frame has run, so the two events are spread out: the first frame shows the
  // press and the second the lift, at (110, 200).
  input.PointerUp(0, {110, 200});
  Frame();
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerReleased());
  Frame();
  EXPECT_FALSE(Input::PointerPressed());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_EQ(Input::pointerPosition(), Vector2(110, 200));
  Frame();
  EXPECT_FALSE(Input::PointerReleased());
  EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(PointerInput, HeldPointerStaysHeldAcrossFramesAndFollowsMoves) {
  input.PointerDown(0, {10, 10});
  Frame();
  input.PointerMove(0, {20, 15});
  input.PointerMove(0, {30, 20});
  Frame();
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerPressed());
  ASSERT_EQ(Input::touchCount(), 1);
  const Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vector2(30, 20));
  // Both moves fall into one frame, so the delta spans from (10, 10) to (30, 20) and not just the
  // last step of (10, 5).
  EXPECT_EQ(t.deltaPosition, Vector2(20, 10));
  EXPECT_EQ(t.pressPosition, Vector2(10, 10));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(PointerInput, ALiftedTouchIsListedForOneFrameAsEndedThenGone) {
  input.PointerDown(3, {5, 5});
  Frame();
  input.PointerUp(3, {5, 5});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // An index past the end yields a touch with finger id -1 instead of failing.
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

TEST_F(PointerInput, ASecondFingerNeverTakesOverThePrimaryPress) {
  input.PointerDown(1, {100, 100});
  Frame();
  input.PointerDown(2, {500, 500});
  Frame();
  EXPECT_EQ(Input::primaryPointer().pointerId, 1);
  EXPECT_FALSE(Input::PointerPressed());
  input.PointerUp(1, {100, 100});
  Frame();
  EXPECT_TRUE(Input::PointerReleased());
  Frame();
  // Finger 2 is still down but was never the primary one.
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Input::touchCount(), 1);
  // The next press while there is no primary becomes it.
  input.PointerDown(4, {300, 300});
  Frame();
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_EQ(Input::primaryPointer().pointerId, 4);
}

TEST_F(PointerInput, CancellingAllReleasesHeldAndQueuedPresses) {
  input.PointerDown(0, {1, 1});
  Frame();
  input.PointerDown(7, {2, 2});  // still queued when the focus goes
  input.CancelAll();
  // Several frames, since a press still in the queue may need one frame to appear and a later one
  // to be released.
  Frame();
  Frame();
  Frame();
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PointerInput, RepeatedPressOfAHeldPointerAndStrayLiftsChangeNothing) {
  input.PointerUp(9, {0, 0});  // never pressed
  input.PointerDown(0, {1, 1});
  Frame();
  input.PointerDown(0, {1, 1});
  Frame();
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerPressed());
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(PointerInput, ScreenSizeStartsAtThePhoneAndRejectsEmptySizes) {
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  input.SetScreenSize(540, 960);
  // One zero side rejects the whole call, so the height of 100 isn't taken over either.
  input.SetScreenSize(0, 100);
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
}
