/*
 * Builds SDL mouse and touch events by hand, passes them through SdlPointerFeeder into the
 * InputSystem, and reads the outcome through the static Input queries. Feeding only queues events,
 * so a test steps the runtime one frame before it looks at presses, positions or releases. Mouse
 * events come in window points and fingers in fractions of the window, while the expected
 * positions are pixels counted from the bottom left.
 */
#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_touch.h>

#include "app/SdlPointerFeeder.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// The which field names the device that sent the event. Passing SDL_TOUCH_MOUSEID marks a mouse
// event that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y run from 0 to 1 across the window, as SDL reports touches, so they need the screen size
// but not the point scale.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A 200 x 400 point window drawn at twice the pixels (high-DPI).
class PointerFeeding : public ::testing::Test {
 protected:
  PointerFeeding() {
    feeder.SetScreen(400, 800, 2.0f, 2.0f);
    input.SetScreenSize(400, 800);
  }
  void Feed(const SDL_Event& e) { feeder.Handle(e, input); }
  void Frame() { runtime.Step(1.0f / 60.0f); }

  Runtime runtime;
  // Members are initialised in the order they are declared, so the runtime exists before the
  // current input system is asked for.
  InputSystem& input = InputSystem::Current();
  app::SdlPointerFeeder feeder;
};

}  // namespace

TEST_F(PointerFeeding, TheLeftButtonIsThePrimaryPointerInPixelsFromTheBottomLeft) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 0));
  Frame();
  EXPECT_TRUE(Input::PointerPressed());
  // Point (50, 0) doubles to pixel (100, 0), and y flips to 800 - 1 - 0 = 799. The move to (100,
  // 399) below gives 798 down, hence 1.
  EXPECT_EQ(Input::pointerPosition(), Vector2(100, 799));  // top edge of the window
  Feed(MouseMotion(100, 399));
  Frame();
  EXPECT_EQ(Input::pointerPosition(), Vector2(200, 1));
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 100, 399));
  Frame();
  EXPECT_TRUE(Input::PointerReleased());
}

TEST_F(PointerFeeding, OtherButtonsAndMovesWithoutAPressAreNotPointers) {
  Feed(MouseMotion(10, 10));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(PointerFeeding, MouseEventsMadeUpFromTouchesAreDroppedSoATapCountsOnce) {
  Feed(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Half of 400 is 200 across; half of 800 is 400 down, which flips to 799 - 400 = 399.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 399));
  Feed(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_TRUE(Input::PointerReleased());
  // The release shows for one frame; only the frame after it has no touch left.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(PointerFeeding, EachFingerIsAPointerOfItsOwnAndTheFirstStaysPrimary) {
  Feed(Finger(SDL_FINGERDOWN, 0, 0.25f, 0.5f));
  Frame();
  Feed(Finger(SDL_FINGERDOWN, 1, 0.75f, 0.5f));
  Feed(Finger(SDL_FINGERDOWN, 1, 0.75f, 0.5f));  // a repeated press of a finger already down
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
  EXPECT_EQ(Input::pointerPosition(), Vector2(100, 399));
  Feed(Finger(SDL_FINGERUP, 1, 0.75f, 0.5f));
  Feed(Finger(SDL_FINGERMOTION, 0, 0.5f, 0.25f));
  Frame();
  EXPECT_TRUE(Input::PointerHeld());
  // The first finger moved to a quarter of the height, 200 pixels down, so y is 799 - 200 = 599.
  // Lifting the second finger did not end the hold.
  EXPECT_EQ(Input::pointerPosition(), Vector2(200, 599));
}

TEST_F(PointerFeeding, LosingFocusCancelsWhatIsHeldAndTheNextPressStartsAfresh) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Frame();
  // The cancel goes through the input system like any event and shows up as a release in the next
  // frame.
  feeder.CancelAll(input);
  Frame();
  EXPECT_TRUE(Input::PointerReleased());
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // The release that follows the lost focus is no second release.
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
  Feed(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  Frame();
  EXPECT_FALSE(Input::PointerReleased());
  EXPECT_EQ(input.PendingEvents(), 0u);
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frame();
  EXPECT_TRUE(Input::PointerPressed());
}
