/*
 * Drives particle effects through a live Runtime at 60 frames a second and checks how many
 * particles live and which play state the effect reports. Tests that need an exact count start
 * from MakeBurst, adjust the fields, call Play and then run Frames, because Play changes the state
 * at once while the particles appear as frames are stepped. Simulate is the other way to move an
 * effect on and needs no frames. The expected values follow from frame counts turned into seconds
 * and compared with lifetime and duration.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {
// Frame counts below turn into seconds through this: 30 frames are 0.5 s and 60 frames are 1 s.
constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so every test starts with its own Runtime.
  Runtime runtime;

  // A one-shot burst like an emoticon: `count` particles at once, no stream.
  ParticleSystem* MakeBurst(int count, float lifetime = 0.5f, float duration = 1.0f) {
    GameObject* go = GameObject::Create("Emoji");
    go->SetActive(false);  // set it up before it wakes, as a template would
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    // Must be set while the object is still inactive, since waking it with playOnAwake on would
    // start the effect at once.
    ps->playOnAwake = false;
    ps->duration = duration;
    // With no stream the burst is the sole source, so particleCount() can be compared exactly with
    // `count` while the particles live.
    ps->rateOverTime = 0;
    ps->startLifetime = lifetime;
    ps->bursts = {ParticleBurst{0, count, 1, 0.01f}};
    go->SetActive(true);
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(kFrame);
  }
};
}  // namespace

TEST_F(Particles, ABurstEmitsOnceLivesItsLifetimeAndTheEffectThenStops) {
  ParticleSystem* ps = MakeBurst(12);
  Frames(1);
  EXPECT_FALSE(ps->isPlaying()) << "not played on awake";
  ps->Play();
  EXPECT_TRUE(ps->isEmitting());
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 12);
  Frames(30);  // past the 0.5 s lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isEmitting()) << "still inside its 1 s duration";
  // 2 + 30 + 35 frames come to about 1.12 s, beyond the 1 s duration. With emission over and no
  // particle left, the effect counts as stopped and no longer alive.
  Frames(35);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();  // the next catch plays it again
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(Particles, PlayWhilePlayingDoesNotRestart) {
  ParticleSystem* ps = MakeBurst(5, 5.0f, 3.0f);
  ps->Play();
  Frames(10);
  // After ten frames this is about 0.17 s. A restart would put the clock back near 0, and the one
  // frame after it could not climb past t, so the comparison below catches it.
  const float t = ps->time();
  ps->Play();
  Frames(1);
  EXPECT_GT(ps->time(), t);
  EXPECT_EQ(ps->particleCount(), 5) << "no second burst";
}

TEST_F(Particles, AStreamEmitsAtItsRateAndTheTimeCarriesOverFrames) {
  GameObject* go = GameObject::Create("Jet");
  auto* ps = go->AddComponent<ParticleSystem>();  // plays on awake, loops
  ps->rateOverTime = 30;
  ps->startLifetime = 10.0f;
  Frames(60);
  // At 30 particles a second a 1/60 s frame is owed half a particle. The fraction has to carry
  // over to the next frame, or frames would emit too few or too many; the tolerance of 1 allows
  // for rounding at the edge.
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  Frames(60 * 6);  // 7 s in all: loops over its 5 s duration without a pause in the stream
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_NEAR(ps->particleCount(), 30 * 7, 2) << "nothing has outlived its 10 s yet";
}

TEST_F(Particles, ThePoolNeverGrowsPastMaxParticles) {
  ParticleSystem* ps = MakeBurst(50);
  ps->maxParticles = 8;  // taken when it next plays from stopped
  ps->Play();
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 8);
  // Emit asks for five more outside the burst, but all 8 places are taken, so none is added.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(Particles, StoppingEndsEmissionButLetsParticlesFlyOnUnlessCleared) {
  ParticleSystem* ps = MakeBurst(10, 1.0f);
  ps->Play();
  Frames(2);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isPlaying());
  // Copied by value, since the frames that follow change the particle in the list.
  const Vector3 before = ps->particles()[0].position;
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_NE(ps->particles()[0].position, before) << "they keep moving";
  // 2 + 10 + 60 frames are 1.2 s, past the 1 s lifetime, so the particles die of age and not
  // because of Stop.
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  Frames(2);
  // Clearing works inside the call: the count is 0 without another frame.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, SimulateDrivesAPausedEffectThatFramesLeaveAlone) {
  // The physics-stepped effect: restart at 0, then advance by fixed steps.
  ParticleSystem* ps = MakeBurst(6, 1.0f);
  // The restart only rewinds and leaves the effect paused. The burst at time 0 fires in the next
  // step that has a length.
  ps->Simulate(0, true, true);
  EXPECT_TRUE(ps->isPaused());
  ps->Simulate(0.02f, true, false);
  EXPECT_EQ(ps->particleCount(), 6);
  const float t = ps->time();
  Frames(30);
  EXPECT_EQ(ps->time(), t) << "frames do not advance it";
  EXPECT_EQ(ps->particleCount(), 6);
  // Together with the first step this makes 1.22 s, past both the 1 s lifetime and the 1 s
  // duration, so the burst is finished when the ten extra steps follow.
  for (int i = 0; i < 60; ++i) ps->Simulate(0.02f, true, false);
  EXPECT_EQ(ps->particleCount(), 0) << "1.2 s of steps outlive the particles";
  for (int i = 0; i < 10; ++i) ps->Simulate(0.02f, true, false);
  EXPECT_EQ(ps->particleCount(), 0) << "stepping a finished burst does not fire it again";
  ps->Simulate(0, true, true);
  ps->Simulate(0.02f, true, false);
  EXPECT_EQ(ps->particleCount(), 6) << "a restart does";
}

TEST_F(Particles, PlayWithChildrenStartsTheEffectsBelow) {
  ParticleSystem* parent = MakeBurst(3);
  ParticleSystem* child = MakeBurst(4);
  // Both effects start out as separate roots. Parenting is what lets the parent's Play and Stop
  // reach the child.
  child->transform()->SetParent(parent->transform());
  // Passing false starts the parent alone; the calls without an argument below include the
  // children.
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  parent->Stop();
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  Frames(2);
  EXPECT_EQ(child->particleCount(), 4);
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(Particles, GravityPullsThemDownAndWorldSpaceParticlesStayWhenTheEmitterMoves) {
  ParticleSystem* ps = MakeBurst(1, 5.0f, 5.0f);
  // No start speed and a point shape leave gravity as the only thing that moves the particle, so x
  // has to stay at 0.
  ps->startSpeed = 0;
  ps->gravityModifier = 1;
  ps->shape = ParticleShape::Point;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->transform()->SetPosition({0, 10, 0});
  ps->Play();
  Frames(1);
  ASSERT_EQ(ps->particleCount(), 1);
  // Moves the emitter 50 units after the particle is born. A particle that followed its emitter
  // would end near x = 50.
  ps->transform()->SetPosition({50, 10, 0});
  // One second of falling gives 10 - 4.905 = 5.095. The tolerance of 0.2 covers the error of
  // adding up the motion frame by frame.
  Frames(60);
  const Vector3 p = ps->particles()[0].position;
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, 10 - 0.5f * 9.81f, 0.2f) << "about g t^2 / 2 after a second";
}

TEST_F(Particles, DisablingClearsTheEffectAndPlayOnAwakeStartsItAgain) {
  GameObject* go = GameObject::Create("Zone");
  auto* ps = go->AddComponent<ParticleSystem>();
  Frames(30);
  ASSERT_GT(ps->particleCount(), 0);
  go->SetActive(false);  // the attack area hides its zone effect
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  // playOnAwake acts on every activation and not just the first, and isPlaying() is already true
  // before a frame has run.
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Particles, EffectsNeverTouchTheGamesRandomDraws) {
  Random::InitState(42);
  // Elements of a braced list are evaluated left to right, so the three draws are stored in the
  // order they were made.
  const float expected[3] = {Random::value(), Random::value(), Random::value()};
  Random::InitState(42);
  ParticleSystem* ps = MakeBurst(100);
  // A sphere shape and a speed range make the particles need random numbers. Had these come from
  // the shared Random, the three draws at the end would no longer match.
  ps->shape = ParticleShape::Sphere;
  ps->startSpeed = ParticleRange(1, 4);
  ps->Play();
  Frames(5);
  ASSERT_EQ(ps->particleCount(), 100);
  for (float e : expected) EXPECT_EQ(Random::value(), e);
}

TEST_F(Particles, WithNothingDrawingTheEffectsLiveAndEndFrameForFrameAsDrawn) {
  // Only the ages go on when nothing draws: what the game reads must not notice.
  auto timeline = [&](bool drawn) {
    RenderWorld::Current().SetDrawn(drawn);
    ParticleSystem* ps = MakeBurst(40, 0.0f, 1.0f);
    // Both runs need the same seed, because lifetimes are picked from a range and other picks
    // would change the counts.
    ps->randomSeed = 7;
    ps->startLifetime = ParticleRange(0.2f, 1.2f);
    ps->rateOverTime = 25;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->Play();
    std::vector<std::tuple<int, bool, bool>> seen;
    for (int frame = 0; frame < 200; ++frame) {
      // Emission lasts 1 s and the longest lifetime is 1.2 s, so the first round is over by 2.2 s,
      // about frame 132. Frame 150 is at 2.5 s, which makes this Play a new start.
      if (frame == 150) ps->Play();  // again, once the first round has ended
      Frames(1);
      seen.emplace_back(ps->particleCount(), ps->isEmitting(), ps->isStopped());
    }
    return seen;
  };
  const auto drawn = timeline(true);
  EXPECT_EQ(timeline(false), drawn);
  // Guards the comparison above, which would also hold if neither run ever stopped.
  EXPECT_TRUE(std::get<2>(drawn[140])) << "the first round ended within the run";
}
