/*
 * Checks that the rotator components turn their objects at the configured rate, about the right
 * axis and in the right direction. A test builds an object from a JSON description, lets one
 * simulated second pass and reads the angle back from the local rotation. The object is destroyed
 * before the next case is built, so the cases don't mix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "game_ui/HelperWorld.h"

using namespace engine;

namespace {

class RotatorTest : public game_ui_test::HelperWorld {};

// Degrees turned about `axis` from the identity.
float TurnedAbout(const Quaternion& q, const Vector3& axis) {
  // For a turn by an angle about a unit axis, the vector part along the axis is the sine of half
  // the angle and w is its cosine. Sixty degrees gives atan2(0.5, 0.866) = 30, doubled to 60; the
  // opposite turn comes out as -60.
  return glm::degrees(2.0f * std::atan2(glm::dot(Vector3(q.x, q.y, q.z), axis), q.w));
}

TEST_F(RotatorTest, TransformRotatorTurnsSixDegreesASecondPerRotationAMinute) {
  struct Case {
    const char* axis;
    Vector3 vector;
    bool counterClockwise;
    float degrees;  // after one second at 10 rotations a minute
  };
  // Ten rotations a minute are 3600 degrees in 60 seconds, hence 60 after one second.
  const Case cases[] = {{"Y", {0, 1, 0}, false, 60}, {"Y", {0, 1, 0}, true, -60}, {"X", {1, 0, 0}, false, 60},
                        {"Z", {0, 0, 1}, true, -60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + (c.counterClockwise ? " counter-clockwise" : ""));
    GameObject* go = Build(std::string(R"({"name": "Fan", "components": [{"type": "TransformRotator",
        "m_RotationsPerMinute": 10, "m_RotationAxis": ")") + c.axis + R"(", "m_IsCounterClockWise": )" +
                           (c.counterClockwise ? "true" : "false") + "}]}");
    Seconds(1.0f);
    EXPECT_NEAR(TurnedAbout(go->transform()->localRotation(), c.vector), c.degrees, 0.5f);
    Destroy(go);
  }
}

TEST_F(RotatorTest, SimpleRotatorsTurnBySpeedTimesStepInTheChosenPhase) {
  // Fifty physics steps fit in a second, and one step turns 2 * 45 * 0.02 = 1.8 degrees. The
  // tolerance of 2 below therefore forgives one step more or less.
  runtime.time().fixedDeltaTime = 0.02f;
  const char* kinds[] = {
      R"({"type": "QuorvaneSDKSlim.SimpleRotator", "UpdateType": "PerFrame", "Speed": 2, "RotationVector": [0, 45, 0]})",
      R"({"type": "QuorvaneSDKSlim.SimpleRotator", "UpdateType": "PerPhysicsStep", "Speed": 2, "RotationVector": [0, 45, 0]})",
      R"({"type": "QuorvaneSDKSlim.SimpleRotator", "UpdateType": "AfterFrame", "Speed": 2, "RotationVector": [0, 45, 0]})",
      R"({"type": "SimpleRotatorV2", "Speed": 2, "RotationVector": [0, 45, 0]})",
  };
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    GameObject* go = Build(std::string(R"({"name": "Spinner", "components": [)") + kind + "]}");
    Seconds(1.0f);
    EXPECT_NEAR(TurnedAbout(go->transform()->localRotation(), {0, 1, 0}), 90.0f, 2.0f);
    Destroy(go);
  }
}

}  // namespace
