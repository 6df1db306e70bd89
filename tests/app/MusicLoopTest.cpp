#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/OpenAlAudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// The engine's sources playing through OpenAL Soft's silent output device: a looping music clip
// keeps its one OpenAL voice past the clip's end while a one-shot's voice is let go when it ends.
TEST(MusicThroughOpenAl, ALoopingClipPlaysOnPastItsEndAndAOneShotEnds) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  engine::Runtime runtime;
  runtime.time().fixedDeltaTime = 1000.0f;
  std::string error;
  auto owned = app::OpenAlAudioBackend::Open(error);
  ASSERT_TRUE(owned) << error;
  app::OpenAlAudioBackend* backend = owned.get();
  engine::AudioSystem::Current().SetBackend(std::move(owned));

  auto music = engine::AudioClip::FromSamples("music", 1, 44100, std::vector<int16_t>(22050, 800));  // 0.5 s
  auto effect = engine::AudioClip::FromSamples("effect", 1, 44100, std::vector<int16_t>(4410, 800));  // 0.1 s
  auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
  source->SetClip(music.get());
  source->SetLoop(true);
  source->SetVolume(0.5f);
  source->Play();  // voice 1
  source->PlayOneShot(effect.get());  // voice 2
  runtime.Step(1.0f / 60.0f);
  ASSERT_TRUE(backend->Inspect(2));

  for (int i = 0; i < 120; ++i) runtime.Step(1.0f / 60.0f);  // four times the clip's length
  const auto state = backend->Inspect(1);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->looping);
  EXPECT_EQ(state->state, AL_PLAYING);
  EXPECT_FLOAT_EQ(state->gain, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(backend->Inspect(2));  // the one-shot's voice ended with its clip
  runtime.DestroyAllImmediate();
}

}  // namespace
