/*
 * Plays a short timeline of steps and callbacks and checks what ran, when it ran and how the
 * sequence ends. SetUp builds the same sequence for each test: the hero is triggered at 0 s, the
 * confetti goes on at 0.3 s and off at 0.6 s, a callback logs at 0.3 s, and the end is at 1 s.
 * Tests call Play, move the runtime forward and then read the objects, the log and the player's
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/SequencePlayer.h"

using namespace engine;

namespace {
constexpr float kFrame = 0.1f;

class Sequences : public ::testing::Test {
 protected:
  Runtime runtime;
  GameObject* hero = nullptr;
  GameObject* confetti = nullptr;
  SequencePlayer* player = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    runtime.time().fixedDeltaTime = 1000.0f;  // no fixed steps: plain frames
    hero = GameObject::Create("Hero");
    hero->AddComponent<Animator>();
    confetti = GameObject::Create("Confetti");
    // Starts hidden, so that being active later proves the 0.3 s step ran.
    confetti->SetActive(false);
    player = GameObject::Create("EndScene")->AddComponent<SequencePlayer>();
    player->steps = {SequenceStep{0.0f, hero, true, "Cheer"}, SequenceStep{0.3f, confetti, true, ""},
                     SequenceStep{0.6f, confetti, false, ""}};
    player->duration = 1.0f;
    // Logs the frame number, so a test can tell the exact frame of the call and, from the log's
    // size, how many passes reached it.
    player->AddCallback(0.3f, [this] { log.push_back("camera at " + std::to_string(Time::frameCount())); });
    runtime.Step(kFrame);  // frame 1: the player starts
  }
};
}  // namespace

TEST_F(Sequences, StepsRunInTheFrameTheirTimeIsReachedAndTheSequenceEndsAtItsDuration) {
  int stops = 0;
  player->stopped.AddCallback<SequencePlayer>(nullptr, [&] { ++stops; });
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(hero->GetComponent<Animator>()->lastTrigger(), "Cheer") << "time-0 steps run at once";
  runtime.Step(kFrame);  // 0.1
  runtime.Step(kFrame);  // 0.2
  EXPECT_FALSE(confetti->activeSelf());
  runtime.Step(kFrame);  // 0.3
  EXPECT_TRUE(confetti->activeSelf());
  // SetUp ran frame 1 and three more have followed, so 0.3 s is reached in frame 4.
  EXPECT_EQ(log, (std::vector<std::string>{"camera at 4"}));
  runtime.Advance(0.35f, kFrame);  // 0.65
  EXPECT_FALSE(confetti->activeSelf());
  EXPECT_TRUE(player->isPlaying());
  runtime.Advance(0.4f, kFrame);  // 1.05
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Sequences, StopRewindsWithoutUndoingAndPlayStartsOver) {
  player->Play();
  runtime.Advance(0.35f, kFrame);
  ASSERT_TRUE(confetti->activeSelf());
  player->Stop();  // the next level loads
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  // Long enough to pass 0.6 s, where a sequence still running would have hidden the confetti.
  runtime.Advance(1.0f, kFrame);
  EXPECT_TRUE(confetti->activeSelf()) << "nothing more runs, nothing is undone";
  player->Play();
  runtime.Advance(0.35f, kFrame);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Sequences, ACallbackThatStopsTheSequenceEndsItThere) {
  // Both are reached in the frame at 0.3 s; the callback comes first.
  player->AddCallback(0.25f, [this] { player->Stop(); });
  // Would hide the hero if it ran, which makes the hero's active state the evidence below.
  player->steps.push_back(SequenceStep{0.3f, hero, false, ""});
  player->Play();
  runtime.Advance(0.5f, kFrame);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(hero->activeSelf()) << "the step after the stopping callback did not run";
}

TEST_F(Sequences, RunInRealTimeWhenAskedAndLoopWhenAsked) {
  player->useUnscaledTime = true;
  player->loop = true;
  // Scaled time stands still from here, so only real time can move the player.
  Time::SetTimeScale(0);
  player->Play();
  runtime.Advance(2.5f, kFrame);
  EXPECT_TRUE(player->isPlaying());
  // The 1 s sequence passes 0.3 s at 0.3, 1.3 and 2.3 s. The third pass is halfway through at 2.5
  // s, hence the time of 0.5 below.
  EXPECT_EQ(log.size(), 3u) << "three passes reached 0.3 s";
  EXPECT_NEAR(player->time(), 0.5, 1e-4);
}

TEST_F(Sequences, ASwitchedObjectThatIsGoneIsSkipped) {
  Destroy(confetti);
  // Lets the destruction take effect before playing, while the player's steps still refer to the
  // confetti.
  runtime.Step(kFrame);
  player->Play();
  runtime.Advance(1.2f, kFrame);
  EXPECT_FALSE(player->isPlaying());
  // The callback shares its time of 0.3 s with the skipped step and still runs.
  EXPECT_EQ(log.size(), 1u);
}
