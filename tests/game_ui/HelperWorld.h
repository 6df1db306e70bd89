#pragma once
// A headless world for the UI and animation helpers: objects built from inline template JSON,
// frames of 1/60 s.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"

namespace game_ui_test {

class HelperWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.time().fixedDeltaTime = 1000.0f;
    engine::Random::InitState(7);
  }
  void TearDown() override { runtime.DestroyAllImmediate(); }

  // Builds a template written as JSON; fails the test on any data problem.
  engine::GameObject* Build(const std::string& json) {
    templates_.push_back(engine::Template{"inline.json", nlohmann::json::parse(json)});
    engine::DataErrors errors;
    engine::GameObject* object = engine::InstantiateChecked(&templates_.back(), nullptr, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.pointer << ": " << e.message;
    return object;
  }
  void Seconds(float seconds) {
    const int frames = int(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60.0f);
  }

  engine::Runtime runtime;

 private:
  std::deque<engine::Template> templates_;
};

}  // namespace game_ui_test
