#pragma once
// A headless world for the service layer's tests: a runtime stepped by hand, an in-memory
// store, a fixed seed and a clock standing at a chosen moment, plus a bootstrap whose managers
// are made on demand.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "services/Managers.h"

namespace servicetest {

inline engine::DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return *engine::DateTime::FromParts(year, month, day, hour, minute, second);
}

// An analytics manager that records the calls the game flow makes into it.
struct RecordingAnalytics : QuorvaneSDKSlim::AnalyticsManager {
  std::vector<std::string> calls;
  std::function<void(const std::string&)> onCall;
  void Record(const std::string& call) {
    calls.push_back(call);
    if (onCall) onCall(call);
  }
  void LevelStarted() override { Record("LevelStarted"); }
  void LevelCompleted() override { Record("LevelCompleted"); }
  void LevelFailed() override { Record("LevelFailed"); }
  void LevelContinued() override { Record("LevelContinued"); }
  void LogEvent(const std::string& category, const std::string& action, const std::string& label, int64_t value,
                const std::vector<QuorvaneSDKSlim::kv>& parameters) override {
    Record(category + "|" + action + "|" + label);
  }
};

class ServiceWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::Prefs::Use(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Random::InitState(20260314);
    engine::Clock::Set(At(2026, 3, 14, 10, 0, 0));
    engine::Application::Reset();
  }
  void TearDown() override {
    runtime.DestroyAllImmediate();
    engine::Prefs::Use(nullptr);
    engine::Clock::UseSystemClock();
    engine::Application::Reset();
  }

  void Frame() { runtime.Step(kFrame); }

  // A launch of the program as far as storage goes: everything from the last launch is gone
  // and a new storage component does its bookkeeping.
  QuorvaneSDKSlim::StorageManager* Launch() {
    runtime.DestroyAllImmediate();
    return engine::GameObject::Create("Storage")->AddComponent<QuorvaneSDKSlim::StorageManager>();
  }

  // A bootstrap with a storage manager, a service-layer game manager and a recording analytics
  // manager as children.
  QuorvaneSDKSlim::Managers* Bootstrap() {
    engine::GameObject* root = engine::GameObject::Create("Managers");
    auto* managers = root->AddComponent<QuorvaneSDKSlim::Managers>();
    managers->Storage = engine::GameObject::Create("Storage", root->transform())->AddComponent<QuorvaneSDKSlim::StorageManager>();
    managers->GameManager =
        engine::GameObject::Create("GameManager", root->transform())->AddComponent<QuorvaneSDKSlim::GameManager>();
    analytics = engine::GameObject::Create("Analytics", root->transform())->AddComponent<RecordingAnalytics>();
    managers->Analytics = analytics;
    return managers;
  }

  engine::Runtime runtime;
  RecordingAnalytics* analytics = nullptr;
};

}  // namespace servicetest
