#pragma once
// A headless world for tween tests: no fixed steps, frames of a chosen length.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace tween_test {

class TweenWorld : public ::testing::Test {
 protected:
  void SetUp() override { runtime.time().fixedDeltaTime = 1000.0f; }
  void Frames(int count, float seconds = 0.125f) {
    for (int i = 0; i < count; ++i) runtime.Step(seconds);
  }
  static engine::Transform* MakeObject(const std::string& name = "object") {
    return engine::GameObject::Create(name)->transform();
  }
  engine::Runtime runtime;
};

}  // namespace tween_test
