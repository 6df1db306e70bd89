// Starting, changing and ending sounds allocates nothing in the audio model (the recording
// backend's record does, so a silent backend stands in here). Counted by the test programs' counting operator new.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
struct SilentBackend : AudioBackend {
  int started = 0, stopped = 0;
  void Start(const AudioVoice&) override { ++started; }
  void Change(const AudioVoice&) override {}
  void Stop(AudioVoiceId) override { ++stopped; }
};
}  // namespace

TEST(SteadyFrame, PlayingSoundsEveryFrameAllocatesNothing) {
  Runtime runtime;
  auto backend = std::make_unique<SilentBackend>();
  SilentBackend* silent = backend.get();
  AudioSystem::Current().SetBackend(std::move(backend));
  auto hop = AudioClip::FromSamples("HoppingSound", 1, 1000, std::vector<int16_t>(150));
  auto* custom = GameObject::Create("Custom")->AddComponent<AudioSource>();
  auto* dynamic = GameObject::Create("Dynamic")->AddComponent<AudioSource>();
  auto frame = [&](int n) {
    custom->SetPitch(1.0f + 0.001f * float(n));
    custom->PlayOneShot(hop.get(), 0.8f);
    if (n % 3 == 0) dynamic->PlayOneShot(hop.get());
    if (n % 40 == 0) dynamic->Stop();
    dynamic->SetMute(n % 100 > 50);
    runtime.Step(1.0f / 60.0f);
  };
  for (int n = 0; n < 200; ++n) frame(n);
  const long before = testsupport::Allocations();
  for (int n = 0; n < 600; ++n) frame(n);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_GT(silent->stopped, 700) << "voices end and are reused";
}
