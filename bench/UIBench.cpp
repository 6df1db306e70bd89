// UI layout and hit testing, with heap allocations per iteration ("allocs/frame").
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"


using namespace engine;

namespace {
RectTransform* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
  auto* rt = static_cast<RectTransform*>(
      GameObject::CreateWith(std::make_unique<RectTransform>(), name, parent)->transform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  return rt;
}

// 200 elements: 20 panels spread over the canvas, each with nine children (images and labels,
// some stretched, some anchored to corners).
Canvas* BuildCanvas() {
  auto* go = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
  auto* canvas = go->AddComponent<Canvas>();
  for (int p = 0; p < 20; ++p) {
    const Vector2 at(0.1f + 0.2f * float(p % 5), 0.1f + 0.25f * float(p / 5));
    RectTransform* panel = Element("panel", go->transform(), at, at, Vector2(180, 300));
    panel->gameObject()->AddComponent<Image>();
    for (int c = 0; c < 9; ++c) {
      const float f = float(c) / 8.0f;
      RectTransform* child = c % 3 == 0 ? Element("bar", panel, Vector2(0, f), Vector2(1, f), Vector2(-10, 20))
                                        : Element("icon", panel, Vector2(f, f), Vector2(f, f), Vector2(30, 30));
      if (c % 2 == 0) child->gameObject()->AddComponent<Image>();
      else child->gameObject()->AddComponent<Text>()->SetText("label");
    }
  }
  return canvas;
}

}  // namespace

// Laying out a canvas of 200 elements after the screen changed size (every element moves).
static void BM_UILayout(benchmark::State& state) {
  Runtime runtime;
  Canvas* canvas = BuildCanvas();
  InputSystem& input = InputSystem::Current();
  bool tall = false;
  canvas->Layout();
  const long before = testsupport::Allocations();
  for (auto _ : state) {
    tall = !tall;
    input.SetScreenSize(1080, tall ? 2400 : 1920);
    canvas->Layout();
  }
  ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_UILayout)->Unit(benchmark::kMicrosecond);

// The topmost raycast target under a point of the same canvas.
static void BM_UIRaycast(benchmark::State& state) {
  Runtime runtime;
  BuildCanvas()->Layout();
  EventSystem& events = EventSystem::Current();
  float x = 0;
  const long before = testsupport::Allocations();
  for (auto _ : state) {
    x = x > 1080 ? 0 : x + 37;
    benchmark::DoNotOptimize(events.Raycast(Vector2(x, 700)));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_UIRaycast)->Unit(benchmark::kMicrosecond);
