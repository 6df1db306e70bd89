// The character's procedural animation: a walk swings, steps and sways, a run leans, the switch
// pushes a hand out, a catch throws the hands up, a completed level hops, and standing still or a
// new level brings the rest pose back; a guard (no animator) only walks.
#include "engine/render/Animator.h"
#include "player/CharacterMotion.h"
#include "tests/player/PlayerWorld.h"

using namespace testplayer;
using engine::Vector3;

namespace {

// Make builds a rig of a mesh with five parts. Walk moves the mesh by hand and runs a frame after
// each step, and the tests then read the local positions of the parts. No speed is passed to
// CharacterMotion, only the position changes.
class CharacterMotionTest : public PlayerWorld {
 protected:
  // The player's rig has an animator; a guard's has none, and feet.
  void Make(bool withAnimator = true) {
    Game();
    mesh = engine::GameObject::Create("Mesh");
    // For a guard the pointer stays null, so a test that calls Make(false) must not use animator.
    if (withAnimator) animator = mesh->AddComponent<engine::Animator>();
    body = Part("Body", {0, 0, 0});
    left = Part("LeftHand", {-0.5f, 0.8f, 0});
    right = Part("RightHand", {0.5f, 0.8f, 0});
    leftFoot = Part("LeftFoot", {-0.2f, 0, 0.1f});
    rightFoot = Part("RightFoot", {0.2f, 0, 0.1f});
    motion = mesh->AddComponent<CharacterMotion>();
    motion->m_Body = body;
    motion->m_LeftHand = left;
    motion->m_RightHand = right;
    motion->m_LeftFoot = leftFoot;
    motion->m_RightFoot = rightFoot;
    motion->m_WalkSpeed = 3.5f;
    // One frame passes with the parts where Part put them; these places are the rest pose the
    // tests later compare with.
    Frame();
  }
  engine::Transform* Part(const char* name, const Vector3& at) {
    engine::GameObject* part = engine::GameObject::Create(name, mesh->transform());
    part->transform()->SetLocalPosition(at);
    return part->transform();
  }
  // Moves the character forward at `speed` for `seconds`, frame by frame.
  void Walk(float speed, float seconds) {
    // A time equal to kFrame gives exactly one step, because t has reached the limit after the
    // first. The first test relies on this to look at the pose after each frame.
    for (float t = 0; t < seconds; t += kFrame) {
      mesh->transform()->SetPosition(mesh->transform()->position() + Vector3(0, 0, speed * kFrame));
      Frame();
    }
  }
  // The y of the turned up vector is the cosine of the tilt. Rounding can push it a little above
  // 1, where acos gives NaN, hence the clamp. The result has no sign: a lean to either side counts
  // as positive.
  float BodyAngleFromUpright() const {
    const Vector3 up = body->localRotation() * Vector3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
  }

  engine::GameObject* mesh = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform *body = nullptr, *left = nullptr, *right = nullptr, *leftFoot = nullptr, *rightFoot = nullptr;
  CharacterMotion* motion = nullptr;
};

TEST_F(CharacterMotionTest, WalkingSwingsTheHandsOppositeWaysAndStandingStillBringsTheRestPoseBack) {
  Make();
  float widest = 0, swayMost = 0, stepMost = 0, liftMost = 0;
  // A swing keeps passing through its middle, so one frame proves little. The loop keeps the
  // largest value of each movement.
  for (int i = 0; i < 60; ++i) {
    Walk(3.5f, kFrame);
    const float l = left->localPosition().z, r = right->localPosition().z;
    // The feet rest at z = 0.1 and the hands at 0. Taking 0.1 off makes both swing around zero, so
    // their signs can be compared.
    const float lf = leftFoot->localPosition().z - 0.1f, rf = rightFoot->localPosition().z - 0.1f;
    // Near the middle of the swing the offsets are close to zero and their signs mean little.
    // Further out, a negative product means opposite sides: 0.1 times -0.1 is -0.01.
    if (std::fabs(l) > 0.02f) {
      EXPECT_LT(l * r, 0.0f) << "the hands swing opposite ways";
      EXPECT_LT(l * lf, 0.0f) << "a foot steps with the other hand";
      EXPECT_LT(lf * rf, 0.0f);
    }
    widest = std::max(widest, std::fabs(l));
    stepMost = std::max(stepMost, std::fabs(lf));
    liftMost = std::max({liftMost, leftFoot->localPosition().y, rightFoot->localPosition().y});
    swayMost = std::max(swayMost, BodyAngleFromUpright());
  }
  EXPECT_GT(widest, 0.1f);
  EXPECT_GT(stepMost, 0.15f);
  EXPECT_GT(liftMost, 0.05f);
  EXPECT_GT(swayMost, 4.0f);
  EXPECT_LT(motion->runWeight(), 0.01f) << "a walk is not a run";
  Seconds(1.0f);  // standing
  EXPECT_NEAR(motion->walkWeight(), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(left->localPosition(), Vector3(-0.5f, 0.8f, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(rightFoot->localPosition(), Vector3(0.2f, 0, 0.1f)), 0.0f, 1e-3f);
  EXPECT_NEAR(BodyAngleFromUpright(), 0.0f, 0.05f);
}

TEST_F(CharacterMotionTest, AGuardWithoutAnAnimatorWalksButNeitherCheersNorIsCaught) {
  Make(false);
  // With an animator this event makes the character celebrate, as the last test shows, so staying
  // calm here comes from having none.
  Game().OnLevelCompleted.Raise(1);
  Walk(2.0f, 0.5f);
  EXPECT_EQ(motion->mood(), CharacterMotion::Mood::Calm);
  EXPECT_GT(motion->walkWeight(), 0.9f);
  EXPECT_NEAR(left->localPosition().y, 0.8f, 1e-4f) << "no hands up";
}

TEST_F(CharacterMotionTest, RunningBackAtFourTimesTheWalkLeansTheBodyForward) {
  Make();
  // 14 is four times the walk speed of 3.5 set in Make.
  Walk(14.0f, 0.5f);
  EXPECT_NEAR(motion->runWeight(), 1.0f, 1e-4f);
  // This is the body's up axis after the lean. Its z is the sine of the forward lean, so 8 degrees
  // needs more than about 0.139.
  const Vector3 forward = body->localRotation() * Vector3(0, 1, 0);
  EXPECT_GT(forward.z, std::sin(glm::radians(8.0f))) << "the head ahead of the feet";
}

TEST_F(CharacterMotionTest, ASwitchPushesTheRightHandOutACatchThrowsTheHandsUpACompletionHopsAndANewLevelCalmsIt) {
  Make();
  animator->SetTrigger("Toggle");
  // The push is looked at while the hand is out; 0.3 seconds later it must be back at its rest
  // depth.
  Seconds(0.17f);
  EXPECT_GT(right->localPosition().z, 0.25f) << "pushes the switch";
  Seconds(0.3f);
  EXPECT_NEAR(right->localPosition().z, 0.0f, 1e-4f);
  animator->SetTrigger("Busted");
  Seconds(0.5f);
  EXPECT_EQ(motion->mood(), CharacterMotion::Mood::Caught);
  EXPECT_GT(left->localPosition().y, 1.2f);
  EXPECT_GT(right->localPosition().y, 1.2f);

  // Raised while the mood is still Caught, so the completion has to replace that mood.
  Game().OnLevelCompleted.Raise(1);
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // A hop also comes down again, so the highest point over the frames is kept rather than the
    // last one.
    highest = std::max(highest, body->localPosition().y);
  }
  EXPECT_EQ(motion->mood(), CharacterMotion::Mood::Celebrating);
  EXPECT_GT(highest, 0.15f) << "hops";

  Game().OnLevelLoaded.Raise(2);
  Seconds(0.5f);
  EXPECT_EQ(motion->mood(), CharacterMotion::Mood::Calm);
  EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(left->localPosition().y, 0.8f, 1e-4f);
}

}  // namespace
