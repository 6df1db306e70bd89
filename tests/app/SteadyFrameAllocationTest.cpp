// The desktop program's per-frame work that needs no GPU allocates nothing once running: laying
// out the HUD's texts, filling a timer ring, ordering draws and feeding pointer events.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/DrawOrder.h"
#include "app/ImageFill.h"
#include "app/SdlPointerFeeder.h"
#include "app/TextLayout.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "tests/support/AllocationCounter.h"

TEST(SteadyFrame, TheProgramsPerFrameWorkWithoutTheGpuAllocatesNothing) {
  const char* assets = std::getenv("TIPTOE_ASSETS");
  app::FontAtlas font;
  std::string error;
  ASSERT_TRUE(font.Load(std::string(assets ? assets : TIPTOE_SOURCE_DIR "/assets") + "/fonts/DejaVuSans-Bold.ttf", error))
      << error;
  app::TextLayout layout;
  std::vector<engine::Vector2> fan;
  std::vector<app::DrawItem> items;
  engine::Runtime runtime;
  engine::InputSystem& input = engine::InputSystem::Current();
  app::SdlPointerFeeder feeder;
  feeder.SetScreen(1080, 1920, 1, 1);
  const std::string rank = "Level 12 Cleared!", count = "1234";

  // One frame's work. The layout, the fan and the item list live outside the lambda, so their
  // storage carries over from call to call; creating them in here would allocate each time.
  auto frame = [&](int n) {
    layout.Layout(font, rank, 96, engine::TextAnchor::MiddleCenter, {0, 0}, {700, 300});
    layout.Layout(font, count, 72, engine::TextAnchor::MiddleRight, {0, 0}, {300, 100});
    app::FillFan(engine::FillMethod::Radial360, 2, true, float(n % 100) / 100.0f, fan);
    items.clear();
    // The first field takes 101 different values over 200 items, so items 0 and 101 tie and the
    // sort has equal keys to handle as well. Adding n changes the order from frame to frame.
    for (uint32_t i = 0; i < 200; ++i) items.push_back({float((i * 37 + n) % 101), int(i % 3), i});
    app::SortTransparentBackToFront(items);
    SDL_Event e{};
    // Even frames press and odd frames release. Warm-up ends on 119, a release, so the counted
    // frames begin with a fresh press.
    e.type = n % 2 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    feeder.Handle(e, input);
    runtime.Step(1.0f / 60.0f);
  };
  for (int n = 0; n < 120; ++n) frame(n);  // warm up: buffers reach their working sizes
  const long before = testsupport::Allocations();
  // Numbering runs on from 120, and 120 frames take the fill through all of its hundred steps.
  for (int n = 120; n < 240; ++n) frame(n);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
}
