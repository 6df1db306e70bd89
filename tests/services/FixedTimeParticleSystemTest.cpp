// An effect stepped with physics: it advances by the fixed step once per physics step, whatever
// the frames do, restarts on Play and freezes on Stop.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "services/FixedTimeParticleSystem.h"

namespace {

using QuorvaneSDKSlim::FixedTimeParticleSystem;

class FixedTimeEffect : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.time().fixedDeltaTime = 0.02f;
    engine::GameObject* object = engine::GameObject::Create("Sparks");
    effect = object->AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    effect->duration = 10;
    effect->looping = false;
    stepper = object->AddComponent<FixedTimeParticleSystem>();
    stepper->ps = effect;
  }
  void TearDown() override { runtime.DestroyAllImmediate(); }

  engine::Runtime runtime;
  engine::ParticleSystem* effect = nullptr;
  FixedTimeParticleSystem* stepper = nullptr;
};

TEST_F(FixedTimeEffect, ItAdvancesByTheFixedStepPerPhysicsStepNotByFrames) {
  stepper->Play();
  EXPECT_FLOAT_EQ(effect->time(), 0);
  // Frames of 0.05 s hold two or three fixed steps of 0.02 s: 0.5 s of frames is 25 steps.
  for (int i = 0; i < 10; ++i) runtime.Step(0.05f);
  EXPECT_NEAR(effect->time(), 0.5f, 0.021f);
  EXPECT_FALSE(effect->isPlaying()) << "the frames do not drive it as well";

  stepper->Stop();
  const float frozen = effect->time();
  for (int i = 0; i < 10; ++i) runtime.Step(0.05f);
  EXPECT_FLOAT_EQ(effect->time(), frozen);

  stepper->Play();
  EXPECT_FLOAT_EQ(effect->time(), 0) << "Play starts over";
}

}  // namespace
