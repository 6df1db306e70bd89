#pragma once
// A headless screen with one canvas, and helpers to build UI elements and press on them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.time().fixedDeltaTime = 1000.0f;
    canvas = MakeCanvas("Canvas", 0);
  }
  void Frame() { runtime.Step(1.0f / 60.0f); }

  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* go = engine::GameObject::CreateWith(std::make_unique<engine::RectTransform>(), name, nullptr);
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetSortingOrder(sortingOrder);
    c->Layout();
    return c;
  }
  // An element under `parent` with equal anchors at `anchor`, centred pivot.
  static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size) {
    auto* go = engine::GameObject::CreateWith(std::make_unique<engine::RectTransform>(), name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  static engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size) {
    return MakeRect(name, parent, anchor, position, size)->gameObject()->AddComponent<engine::Image>();
  }
  // A press and release at a screen point, one frame each.
  void Tap(engine::Vector2 at) { Tap(at, at); }
  void Tap(engine::Vector2 down, engine::Vector2 up) {
    input.PointerDown(0, down);
    Frame();
    input.PointerMove(0, up);
    input.PointerUp(0, up);
    Frame();
  }

  engine::Runtime runtime;
  engine::InputSystem& input = engine::InputSystem::Current();
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
