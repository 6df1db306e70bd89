// The physics load governor: runs of slow and fast frames, the thresholds, the time scale and
// the settings it restores.
#include <string>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "player/LowPhysicsChecker.h"
#include "tests/player/PlayerWorld.h"

using namespace testplayer;
using State = LowPhysicsChecker::State;

namespace {
// Frame times whose frame rates are exact: 1/32 s is 32 frames a second.
constexpr float kSlow = 1.0f / 16.0f;
constexpr float kAtLowThreshold = 1.0f / 32.0f;
constexpr float kBetween = 1.0f / 48.0f;
constexpr float kAtNormalThreshold = 1.0f / 64.0f;
constexpr float kFast = 1.0f / 128.0f;

class Governor : public PlayerWorld {
 protected:
  // A governor whose scene data switches to Low after more than 10 frames under 32 per second
  // and back after more than 5 frames over 64 per second.
  LowPhysicsChecker& Make() {
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Physics::SetDefaultSolverIterations(6);
    engine::GameObject* holder = engine::GameObject::Create("LowPhysicsChecker");
    checker = holder->AddComponent<LowPhysicsChecker>();
    const engine::json sceneData = {{"LowFixedDeltaTime", 0.04},  {"LowSolverIterations", 2},
                                    {"MinFPSToLow", 32},          {"CountLowFPS", 10},
                                    {"MaxFPSToNormal", 64},       {"CountNormalFPS", 5}};
    engine::DataErrors errors;
    engine::DecodeContext ctx;
    ctx.file = "test";
    ctx.errors = &errors;
    engine::TypeRegistry::Instance().Find("LowPhysicsChecker")->DecodeObject(checker, sceneData, ctx);
    EXPECT_TRUE(errors.empty());
    Frames("b");
    return *checker;
  }
  // One frame per letter: s slow, t at the low threshold, b between the thresholds, n at the
  // normal threshold, f fast.
  void Frames(const std::string& pattern) {
    for (char c : pattern)
      Frame(c == 's'   ? kSlow
            : c == 't' ? kAtLowThreshold
            : c == 'b' ? kBetween
            : c == 'n' ? kAtNormalThreshold
                       : kFast);
  }
  static std::string Run(char c, int n) { return std::string(size_t(n), c); }
  LowPhysicsChecker* checker = nullptr;
};
}  // namespace

TEST_F(Governor, OnlyAnUnbrokenRunLongerThanTheCountSwitchesState) {
  struct Case {
    const char* what;
    std::string frames;
    State expected;
  } cases[] = {
      {"ten slow frames", Run('s', 10), State::Normal},
      {"eleven slow frames", Run('s', 11), State::Low},
      {"ten slow, one fast, ten slow", Run('s', 10) + "f" + Run('s', 10), State::Normal},
      {"ten slow, one at the low threshold, ten slow", Run('s', 10) + "t" + Run('s', 10), State::Normal},
      {"low, then five fast", Run('s', 11) + Run('f', 5), State::Low},
      {"low, then six fast", Run('s', 11) + Run('f', 6), State::Normal},
      {"low, five fast, one at the normal threshold, five fast", Run('s', 11) + Run('f', 5) + "n" + Run('f', 5),
       State::Low},
      {"low, then frames between the thresholds", Run('s', 11) + Run('b', 30), State::Low},
  };
  for (const Case& c : cases) {
    LowPhysicsChecker& governor = Make();
    Frames(c.frames);
    EXPECT_EQ(LowPhysicsChecker::StateNow, c.expected) << c.what;
    engine::Destroy(governor.gameObject());
    Frames("b");
  }
}

TEST_F(Governor, SwitchingSetsTheStepInProportionToTheTimeScaleAndRestoresTheStartSettings) {
  Make();
  EXPECT_FLOAT_EQ(LowPhysicsChecker::FixedDeltaTime, 0.02f);
  engine::Time::SetTimeScale(0.3f);
  Frames(Run('s', 11));
  EXPECT_EQ(LowPhysicsChecker::StateNow, State::Low);
  EXPECT_FLOAT_EQ(LowPhysicsChecker::FixedDeltaTime, 0.04f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.3f * 0.04f);
  EXPECT_EQ(engine::Physics::defaultSolverIterations(), 2);

  engine::Time::SetTimeScale(1.0f);
  Frames(Run('f', 6));
  EXPECT_EQ(LowPhysicsChecker::StateNow, State::Normal);
  EXPECT_FLOAT_EQ(LowPhysicsChecker::FixedDeltaTime, 0.02f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(engine::Physics::defaultSolverIterations(), 6);
}

TEST_F(Governor, TheGovernorSurvivesSceneLoads) {
  LowPhysicsChecker& governor = Make();
  EXPECT_TRUE(governor.gameObject()->dontDestroyOnLoad());
}
