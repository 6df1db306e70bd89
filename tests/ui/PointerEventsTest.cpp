// Presses delivered to the topmost raycast target; clicks on buttons.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using ui_test::UiWorld;

namespace {
// Sends taps and presses to screen points and checks which elements hear them. Surface handlers
// add their object's name and the event to the shared g_log, so one list shows both who was
// reached and in what order; button tests count clicks instead. The log outlives a single test, so
// the fixture clears it in SetUp. Where a test moves fingers by hand, it runs a Frame after the
// change to have it delivered. Points are pixels from the bottom left of a 1080 x 1920 screen
// unless the test resizes it.
std::vector<std::string> g_log;

struct Surface : Behaviour, IPointerDownHandler, IPointerUpHandler {
  void OnPointerDown(const PointerEventData& d) override { g_log.push_back(name() + ".down"); }
  void OnPointerUp(const PointerEventData& d) override { g_log.push_back(name() + ".up"); }
};

struct Clicks : Behaviour {
  int count = 0;
  void OnClick() { ++count; }
};

class Pointers : public UiWorld {
 protected:
  void SetUp() override {
    // The override hides the base fixture's set-up, so it has to be called here for the canvas and
    // input to be ready.
    UiWorld::SetUp();
    g_log.clear();
  }
  // Pairs an image, which gives the pointer an area to hit, with the handlers that log what
  // arrives there.
  Surface* MakeSurface(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    Image* image = MakeImage(name, parent, anchor, pos, size);
    image->SetColor(Color(1, 1, 1, 0));  // invisible, still a target
    return image->gameObject()->AddComponent<Surface>();
  }
};
}  // namespace

TEST_F(Pointers, AnOverlappingLaterSiblingTakesThePress) {
  MakeSurface("back", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(1080, 1920));
  // Centred at x = 270 and 540 wide, it covers the left half. The tap at x = 100 lies on both
  // surfaces, the one at 900 on the back one alone.
  MakeSurface("front", canvas->transform(), Vector2(0, 0.5f), Vector2(270, 0), Vector2(540, 1920));
  Tap(Vector2(100, 900));
  Tap(Vector2(900, 900));
  EXPECT_EQ(g_log, (std::vector<std::string>{"front.down", "front.up", "back.down", "back.up"}));
}

TEST_F(Pointers, TargetsThatDoNotTakeRaycastsOrAreSwitchedOffLetPressesThrough) {
  MakeSurface("surface", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(1080, 1920));
  // The label and the hidden surface are later siblings and cover the tapped centre, so either
  // would win if it counted as a target.
  Image* label = MakeImage("label", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(400));
  label->SetRaycastTarget(false);
  Surface* hidden = MakeSurface("hidden", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(200));
  hidden->gameObject()->SetActive(false);
  Tap(Vector2(540, 960));
  EXPECT_EQ(g_log, (std::vector<std::string>{"surface.down", "surface.up"}));
}

TEST_F(Pointers, AHigherSortingOrderCanvasIsOnTopWhateverTheHierarchy) {
  Canvas* popup = MakeCanvas("Popup", 5);
  MakeSurface("popup", popup->transform(), Vector2(0.5f), Vector2(0), Vector2(300));
  MakeSurface("hud", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(300));  // created later
  // Popup has order 5 and this canvas 1, so the sorting order alone decides against the later-made
  // surface.
  canvas->SetSortingOrder(1);
  Tap(Vector2(540, 960));
  EXPECT_EQ(g_log, (std::vector<std::string>{"popup.down", "popup.up"}));
}

TEST_F(Pointers, ACornerAnchoredTargetIsHitWhereItsAnchorsPutItOnAnyScreen) {
  MakeSurface("retry", canvas->transform(), Vector2(1, 1), Vector2(-80, -80), Vector2(120));
  input.SetScreenSize(540, 1200);  // a smaller screen of another shape
  Frame();
  // Read after the frame, once the canvas has adapted to the new screen. The offset of 80 is in
  // canvas units and has to be scaled to give pixels.
  const float scale = canvas->scaleFactor();
  const Vector2 corner(540 - 80 * scale, 1200 - 80 * scale);
  Tap(corner);
  Tap(Vector2(540 - 80, 1920 - 80));  // where it sat on the phone's screen: outside now
  // A single pair in the log shows that the second tap, at y = 1840 on a screen 1200 high, reached
  // nothing.
  EXPECT_EQ(g_log, (std::vector<std::string>{"retry.down", "retry.up"}));
}

TEST_F(Pointers, PressesOnAChildReachTheHandlerAboveIt) {
  Surface* panel = MakeSurface("panel", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(600));
  // The caption lies over the panel's centre and has no handlers, so the press has to travel up to
  // its parent.
  Text* caption = MakeRect("caption", panel->transform(), Vector2(0.5f), Vector2(0), Vector2(200))
                      ->gameObject()->AddComponent<Text>();
  caption->SetText("Go");
  Tap(Vector2(540, 960));
  EXPECT_EQ(g_log, (std::vector<std::string>{"panel.down", "panel.up"}));
}

TEST_F(Pointers, ThePressedTargetHearsTheReleaseWhereverThePointerLifts) {
  MakeSurface("left", canvas->transform(), Vector2(0, 0.5f), Vector2(270, 0), Vector2(540, 1920));
  MakeSurface("right", canvas->transform(), Vector2(1, 0.5f), Vector2(-270, 0), Vector2(540, 1920));
  // Pressed on the left and lifted on the right: the release belongs to the surface that took the
  // press, and the right one hears nothing.
  Tap(Vector2(100, 900), Vector2(1000, 900));
  EXPECT_EQ(g_log, (std::vector<std::string>{"left.down", "left.up"}));
}

TEST_F(Pointers, TwoFingersOnTwoSurfacesAreTrackedApart) {
  MakeSurface("left", canvas->transform(), Vector2(0, 0.5f), Vector2(270, 0), Vector2(540, 1920));
  MakeSurface("right", canvas->transform(), Vector2(1, 0.5f), Vector2(-270, 0), Vector2(540, 1920));
  input.PointerDown(1, Vector2(100, 900));
  input.PointerDown(2, Vector2(1000, 900));
  // Both presses arrive in the same frame and are delivered in the order they were made; the
  // pointer ids keep the later releases apart.
  Frame();
  input.PointerUp(1, Vector2(100, 900));
  Frame();
  input.PointerUp(2, Vector2(1000, 900));
  Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"left.down", "right.down", "left.up", "right.up"}));
}

TEST_F(Pointers, AButtonClicksWhenReleasedOverItWhileInteractable) {
  Image* image = MakeImage("next", canvas->transform(), Vector2(0.5f), Vector2(0, -600), Vector2(400, 150));
  auto* button = image->gameObject()->AddComponent<Button>();
  auto* listener = GameObject::Create("listener")->AddComponent<Clicks>();
  button->onClick.AddListener(listener, &Clicks::OnClick);
  // The button's centre is at (540, 960 - 600) = (540, 360) and it is 150 high, so the second
  // point is well outside it.
  const Vector2 on(540, 360), off(540, 1500);
  Tap(on);
  EXPECT_EQ(listener->count, 1);
  Tap(on, off);  // slid off before lifting
  EXPECT_EQ(listener->count, 1);
  button->SetInteractable(false);
  Tap(on);
  EXPECT_EQ(listener->count, 1);
  button->SetInteractable(true);
  // Pressed by hand because the test has to look at the button between the press and its end.
  input.PointerDown(0, on);
  Frame();
  EXPECT_TRUE(button->IsPressed());
  input.CancelAll();
  Frame();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(listener->count, 1);  // a cancelled press clicks nothing
}

TEST(ButtonListeners, AddRemoveAndRemoveAllBehaveLikeDelegates) {
  // No canvas is needed: EventSystem::Tap below goes straight to the object, without a raycast.
  Runtime runtime;
  auto* button = GameObject::Create("b")->AddComponent<Button>();
  auto* a = GameObject::Create("a")->AddComponent<Clicks>();
  auto* b = GameObject::Create("b")->AddComponent<Clicks>();
  int free = 0;
  button->onClick.AddListener(a, &Clicks::OnClick);
  button->onClick.AddListener(b, &Clicks::OnClick);
  button->onClick.AddListener([&] {
    ++free;
    button->onClick.RemoveAllListeners();  // from inside a click: this click still reaches everyone
  });
  // Matches on both the object and the method: a listens with the same method and has to stay.
  button->onClick.RemoveListener(b, &Clicks::OnClick);
  EventSystem::Tap(button->gameObject());
  // The first tap emptied the list, so this one reaches nobody and the counts stay at 1.
  EventSystem::Tap(button->gameObject());
  EXPECT_EQ(a->count, 1);
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(free, 1);
  EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

TEST_F(Pointers, AHandlerThatDestroysItsTargetOnPressEndsTheGestureQuietly) {
  struct SelfDestroying : Behaviour, IPointerDownHandler, IPointerUpHandler {
    // The target goes away between the press and the release, so the release must not be sent to
    // the handler remembered from the press.
    void OnPointerDown(const PointerEventData&) override { Destroy(gameObject()); }
    void OnPointerUp(const PointerEventData&) override { g_log.push_back("up after destroy"); }
  };
  MakeImage("bomb", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(300))
      ->gameObject()->AddComponent<SelfDestroying>();
  Tap(Vector2(540, 960));
  EXPECT_TRUE(g_log.empty());
}
