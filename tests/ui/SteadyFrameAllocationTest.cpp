// Steady frames of UI work allocate nothing: canvases laid out every frame, pointers pressed and
// lifted on overlapping targets, buttons clicked, the primary pointer read.
// Counted by the test programs' counting operator new.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Builds a canvas with twenty captioned panels and one button, then drives it through a repeating
// press, move and release. Forty frames warm things up; the allocation and click counts sampled
// after them are the baseline for the 600 measured frames. The component that receives the
// button's clicks also reads the primary pointer on every update, so both paths belong to the
// measured work.
struct Counter : Behaviour {
  int clicks = 0, held = 0;
  void OnClick() { ++clicks; }
  void Update() override { held += Input::PointerHeld(); }
};

RectTransform* MakeRect(const char* name, Transform* parent, Vector2 anchor, Vector2 size) {
  auto* rt = static_cast<RectTransform*>(
      GameObject::CreateWith(std::make_unique<RectTransform>(), name, parent)->transform());
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  return rt;
}
}  // namespace

TEST(SteadyFrame, UiWorkAllocatesNothing) {
  Runtime runtime;
  // All 640 frames cover under 11 s, far short of the 1000 s between fixed steps.
  runtime.time().fixedDeltaTime = 1000.0f;
  InputSystem& input = InputSystem::Current();
  auto* canvasObject = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
  canvasObject->AddComponent<Canvas>();
  auto* counter = canvasObject->AddComponent<Counter>();
  for (int i = 0; i < 20; ++i) {
    RectTransform* panel = MakeRect("panel", canvasObject->transform(), Vector2(0.05f * i, 0.5f), Vector2(300));
    panel->gameObject()->AddComponent<Image>();
    MakeRect("caption", panel, Vector2(0.5f), Vector2(200, 50))->gameObject()->AddComponent<Text>()->SetText("caption");
  }
  RectTransform* buttonRect = MakeRect("button", canvasObject->transform(), Vector2(0.5f), Vector2(400, 150));
  buttonRect->gameObject()->AddComponent<Image>();
  buttonRect->gameObject()->AddComponent<Button>()->onClick.AddListener(counter, &Counter::OnClick);

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // Each ten frames make one click: press at 0, a small move at 3, release at 5. So 600 frames
      // give the 60 clicks expected below.
      if (i % 10 == 0) input.PointerDown(0, Vector2(540, 960));
      if (i % 10 == 5) input.PointerUp(0, Vector2(540, 960));
      if (i % 10 == 3) input.PointerMove(0, Vector2(545, 962));
      runtime.Step(1.0f / 60.0f);
    }
  };
  // Four whole cycles, so the pointer is up again when the measured run restarts the cycle with a
  // press.
  frames(40);
  const long before = testsupport::Allocations();
  const int clicksBefore = counter->clicks;
  frames(600);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_EQ(counter->clicks - clicksBefore, 60);
  EXPECT_GT(counter->held, 0);
}
