#include <gtest/gtest.h>

#include <cstdlib>

#include "app/OpenAlAudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

using app::OpenAlAudioBackend;

namespace {

// OpenAL Soft's silent output device: the real mixer runs, nothing reaches a sound card, so this
// works on machines without one.
class OpenAlVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    backend = OpenAlAudioBackend::Open(error);
    ASSERT_TRUE(backend) << error;
  }
  engine::AudioVoice Voice(engine::AudioVoiceId id, float volume = 1, float pitch = 1) {
    engine::AudioVoice v;
    v.id = id;
    v.clip = clip.get();
    v.volume = volume;
    v.pitch = pitch;
    return v;
  }
  std::shared_ptr<engine::AudioClip> clip =
      engine::AudioClip::FromSamples("tone", 1, 22050, std::vector<int16_t>(22050 * 2, 1000));
  std::unique_ptr<OpenAlAudioBackend> backend;
};

}  // namespace

TEST_F(OpenAlVoices, AVoicePlaysWithItsVolumePitchAndLoopAndFollowsChanges) {
  engine::AudioVoice v = Voice(1, 0.5f, 1.5f);
  v.loop = true;
  backend->Start(v);
  auto state = backend->Inspect(1);
  ASSERT_TRUE(state);
  EXPECT_FLOAT_EQ(state->gain, 0.5f);
  EXPECT_FLOAT_EQ(state->pitch, 1.5f);
  EXPECT_TRUE(state->looping);
  EXPECT_EQ(state->state, AL_PLAYING);

  v.mute = true;  // muted voices keep playing, silently
  v.pitch = 0;    // OpenAL refuses pitch 0: it is kept just above
  backend->Change(v);
  state = backend->Inspect(1);
  EXPECT_FLOAT_EQ(state->gain, 0.0f);
  EXPECT_GT(state->pitch, 0.0f);
  EXPECT_EQ(state->state, AL_PLAYING);

  backend->Stop(1);
  EXPECT_FALSE(backend->Inspect(1));
}

TEST_F(OpenAlVoices, SourcesAreReusedAndCappedTheOldestVoiceGivingWay) {
  const int limit = engine::AudioSystem::kMaxVoices;
  for (int i = 1; i <= limit + 6; ++i) backend->Start(Voice(engine::AudioVoiceId(i)));
  EXPECT_EQ(backend->sourceCount(), limit);
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(backend->Inspect(engine::AudioVoiceId(i))) << i;
  EXPECT_TRUE(backend->Inspect(7));
  EXPECT_TRUE(backend->Inspect(engine::AudioVoiceId(limit + 6)));

  backend->Stop(10);
  backend->Start(Voice(500));
  EXPECT_EQ(backend->sourceCount(), limit);
  EXPECT_TRUE(backend->Inspect(500));
  EXPECT_TRUE(backend->Inspect(7));  // the freed source served, nobody else had to stop
}

TEST_F(OpenAlVoices, PausingHoldsEveryVoiceAndResumingPlaysThemOn) {
  backend->Start(Voice(1));
  backend->SetPaused(true);
  EXPECT_EQ(backend->Inspect(1)->state, AL_PAUSED);
  backend->Start(Voice(2));  // started while the window is away: waits for it
  EXPECT_NE(backend->Inspect(2)->state, AL_PLAYING);
  backend->Stop(1);
  backend->SetPaused(false);
  EXPECT_EQ(backend->Inspect(2)->state, AL_PLAYING);
  EXPECT_FALSE(backend->Inspect(1));
}

TEST_F(OpenAlVoices, VoicesWithoutSoundAreIgnored) {
  engine::AudioVoice v = Voice(1);
  v.clip = nullptr;
  backend->Start(v);
  auto empty = engine::AudioClip::FromSamples("empty", 1, 22050, {});
  v.id = 2;
  v.clip = empty.get();
  backend->Start(v);
  EXPECT_EQ(backend->sourceCount(), 0);
  backend->Stop(3);  // unknown voices are no error
}
