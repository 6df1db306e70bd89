// Steady frames of UI work allocate nothing: canvases laid out every frame, pointers pressed and
// lifted on overlapping targets, buttons clicked, the primary pointer read.
// Counted by replacing the global operator new of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {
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
      if (i % 10 == 0) input.PointerDown(0, Vector2(540, 960));
      if (i % 10 == 5) input.PointerUp(0, Vector2(540, 960));
      if (i % 10 == 3) input.PointerMove(0, Vector2(545, 962));
      runtime.Step(1.0f / 60.0f);
    }
  };
  frames(40);
  const long before = g_allocations.load();
  const int clicksBefore = counter->clicks;
  frames(600);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_EQ(counter->clicks - clicksBefore, 60);
  EXPECT_GT(counter->held, 0);
}
