// Starting, changing and ending sounds allocates nothing in the audio model (the recording
// backend's record does, so a silent backend stands in here). Counted by replacing the global
// operator new of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
  const long before = g_allocations.load();
  for (int n = 0; n < 600; ++n) frame(n);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(silent->stopped, 700) << "voices end and are reused";
}
