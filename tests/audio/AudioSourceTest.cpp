/*
 * Plays short silent clips through AudioSource and checks what the mixer reports and what the
 * recording backend was told. Plays, changes and stops each leave an AudioRecord, so a test can
 * check their order, volume, pitch and mute without a sound device. Time moves only when a test
 * calls Seconds, which advances the runtime in frames of 0.05 s. Sounds started without a call to
 * Seconds between them therefore all begin at the same moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
constexpr float kFrame = 0.05f;

class Sound : public ::testing::Test {
 protected:
  Runtime runtime;
  // 1000 samples at 1000 per second last one second; the 200 of the next clip last 0.2 s.
  std::shared_ptr<AudioClip> oneSecond = AudioClip::FromSamples("Caught", 1, 1000, std::vector<int16_t>(1000));
  std::shared_ptr<AudioClip> hop = AudioClip::FromSamples("HoppingSound", 1, 1000, std::vector<int16_t>(200));
  AudioSource* source = nullptr;

  void SetUp() override {
    // A fixed step far longer than any test here runs, which keeps fixed updates from mattering.
    runtime.time().fixedDeltaTime = 1000.0f;
    GameObject* go = GameObject::Create("StaticSource");
    source = go->AddComponent<AudioSource>();
  }
  RecordingAudioBackend& record() { return *AudioSystem::Current().recording(); }
  void Seconds(float s) { runtime.Advance(s, kFrame); }
};
}  // namespace

TEST_F(Sound, AOneShotIsRecordedWithWhatWhenAndHow) {
  source->SetVolume(0.5f);
  // 0.2 s in frames of 0.05 s makes four frames, which the record's frame number and real time
  // must both show.
  Seconds(0.2f);
  source->PlayOneShot(oneSecond.get(), 0.8f);
  ASSERT_EQ(record().Plays().size(), 1u);
  const AudioRecord r = record().Plays()[0];
  EXPECT_EQ(r.clip, "Caught");
  EXPECT_EQ(r.source, "StaticSource");
  EXPECT_FLOAT_EQ(r.volume, 0.4f) << "the source's volume times the factor";
  EXPECT_FLOAT_EQ(r.pitch, 1.0f);
  EXPECT_FALSE(r.mute);
  EXPECT_TRUE(r.oneShot);
  EXPECT_EQ(r.frame, 4);
  EXPECT_NEAR(r.realtime, 0.2, 1e-6);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sound, PlayingEndsWhenTheClipIsOverScaledByPitchOnTheRealClock) {
  // Each expected length is the one-second clip divided by the pitch. The 0.3 time scale does not
  // enter into it.
  struct Case {
    float pitch;
    float timeScale;
    float lastsAbout;
  } cases[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 0.5f}, {1.5f, 0.3f, 1.0f / 1.5f}, {0.5f, 1.0f, 2.0f}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);  // slow motion after a completed level does not stretch sounds
    source->SetPitch(c.pitch);
    source->PlayOneShot(oneSecond.get());
    // Looks 0.1 s before the expected end and 0.05 s after it. At pitch 2 the sound must still
    // play at 0.4 s and be over at 0.55 s.
    Seconds(c.lastsAbout - 0.1f);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    Seconds(0.15f);
    EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
  }
  const auto& records = record().records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().kind, AudioEventKind::Stop) << "the backend hears that the voice ended";
  EXPECT_EQ(records.back().clip, "Caught");
}

TEST_F(Sound, APitchChangeMidwayCountsOnlyForTheRest) {
  source->PlayOneShot(oneSecond.get());
  Seconds(0.5f);
  source->SetPitch(2.0f);  // the half left now takes a quarter second
  // After 0.5 s at pitch 1 and 0.2 s at pitch 2 the clip stands at 0.5 + 0.4 = 0.9 s. The next 0.1
  // s takes it past its end. Applying the new pitch to the whole clip would have ended it too
  // early.
  Seconds(0.2f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1f);
  EXPECT_FALSE(source->isPlaying());
  bool changed = false;
  for (const AudioRecord& r : record().records())
    if (r.kind == AudioEventKind::Change && r.pitch == 2.0f) changed = true;
  EXPECT_TRUE(changed);
}

TEST_F(Sound, StopCutsTheClipAndEveryOneShotOfTheSource) {
  source->SetClip(oneSecond.get());
  source->Play();
  source->PlayOneShot(hop.get());
  source->PlayOneShot(hop.get());
  // One voice for the source's own clip and one for each one-shot: one-shots of the same clip
  // overlap instead of replacing each other.
  EXPECT_EQ(AudioSystem::Current().PlayingVoices(), 3);
  source->Stop();  // a level load silences the effects
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(AudioSystem::Current().PlayingVoices(), 0);
  int stops = 0;
  for (const AudioRecord& r : record().records()) stops += r.kind == AudioEventKind::Stop;
  EXPECT_EQ(stops, 3);
}

TEST_F(Sound, OtherSourcesPlayOnWhenOneStops) {
  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->SetClip(oneSecond.get());
  music->SetLoop(true);
  music->Play();
  source->PlayOneShot(oneSecond.get());
  source->Stop();
  Seconds(3.0f);
  EXPECT_TRUE(music->isPlaying()) << "a looping clip never ends";
  // The tolerance is a little more than one frame of 0.05 s.
  EXPECT_NEAR(music->time(), 0.0f, 0.06f) << "three loops later it is back near the start";
}

TEST_F(Sound, MuteSilencesWithoutStoppingAndIsRecorded) {
  source->SetClip(oneSecond.get());
  source->Play();
  source->SetMute(true);
  EXPECT_TRUE(source->isPlaying());
  // A reference into the record list, so it is read before PlayOneShot adds another record.
  const AudioRecord& change = record().records().back();
  EXPECT_EQ(change.kind, AudioEventKind::Change);
  EXPECT_TRUE(change.mute);
  source->PlayOneShot(hop.get());
  EXPECT_TRUE(record().records().back().mute) << "new sounds of a muted source start muted";
  source->SetMute(true);
  // The three are the start of the clip, the one mute change and the start of the one-shot.
  EXPECT_EQ(record().records().size(), 3u) << "setting the same value is not a change";
}

TEST_F(Sound, PlayRestartsTheSourcesOwnClip) {
  source->SetClip(oneSecond.get());
  source->Play();
  Seconds(0.6f);
  source->Play();
  // 1.2 s have passed in all, so the one-second clip could not still be playing unless the second
  // Play had begun it anew. The voice count below shows that the restart replaced the first voice.
  Seconds(0.6f);
  EXPECT_TRUE(source->isPlaying()) << "0.6 s into the second start";
  EXPECT_EQ(record().PlayCount("Caught"), 2);
  EXPECT_EQ(AudioSystem::Current().PlayingVoices(), 1);
}

TEST_F(Sound, DisabledSourcesAreSilentAndPlayOnAwakeStartsTheClipWhenEnabled) {
  // The switch is global, so it has to be turned back on at the end for the tests that follow.
  Log::SetEnabled(false);
  GameObject* go = GameObject::Create("Music");
  // Made inactive before the source is added, so that play-on-awake waits until the clip is set
  // and the object is activated.
  go->SetActive(false);
  auto* music = go->AddComponent<AudioSource>();
  music->SetClip(oneSecond.get());
  music->PlayOneShot(hop.get());
  EXPECT_EQ(record().Plays().size(), 0u);
  go->SetActive(true);  // playOnAwake is on by default
  EXPECT_TRUE(music->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  Log::SetEnabled(true);
}

TEST_F(Sound, AFullMixerMakesRoomByEndingTheOldestOneShot) {
  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->SetClip(oneSecond.get());
  music->SetLoop(true);
  music->Play();
  // The music is the only sound so far, so the first play is its voice.
  const AudioVoiceId musicVoice = record().Plays()[0].voice;
  // No time passes in the loop, so none of these ends by itself. With the music that is six sounds
  // more than the mixer holds, and six one-shots must give way.
  for (int i = 0; i < AudioSystem::kMaxVoices + 5; ++i) source->PlayOneShot(oneSecond.get());
  EXPECT_EQ(AudioSystem::Current().PlayingVoices(), AudioSystem::kMaxVoices);
  EXPECT_TRUE(music->isPlaying()) << "the music is not a one-shot";
  for (const AudioRecord& r : record().records())
    if (r.kind == AudioEventKind::Stop) {
      EXPECT_NE(r.voice, musicVoice);
    }
}

TEST_F(Sound, ADestroyedSourceStopsItsSounds) {
  source->PlayOneShot(oneSecond.get());
  Destroy(source->gameObject());
  // Two frames run before the check, which gives the destruction time to take effect.
  Seconds(0.1f);
  EXPECT_EQ(AudioSystem::Current().PlayingVoices(), 0);
  EXPECT_EQ(record().records().back().kind, AudioEventKind::Stop);
}
