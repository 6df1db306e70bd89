/*
 * Drives the sound manager through its play operations and the game's sound switches, and checks
 * which source sounds, at what volume and pitch, and when a play is refused. The fixture builds
 * the manager with four sources and listens to its play event, filling a list that the tests
 * compare. `MakeSounds()` comes before `StartGame()`, and stored switches or calibration records
 * are written before the game starts. What reached the audio device is read separately from the
 * recording backend.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/storage/Prefs.h"
#include "tests/game/GameWorld.h"
#include "tests/support/AllocationCounter.h"
#include "ui/SoundManager.h"
#include "weapons/WeaponSound.h"

using namespace engine;

namespace {

// One entry per play the manager announces. The source is kept by name, so an entry stays readable
// after the source is destroyed.
struct Played {
  std::string description, source;
  float volume, pitch;
};

// A sound manager with its four sources as children in the order it takes them, a looping music
// clip, and one-second effects.
class SoundManagerTest : public testgame::GameWorld {
 protected:
  // The creation order is also the index order of the accessors below. The list is appended to, so
  // a second call in one test needs it cleared first.
  void MakeSounds() {
    GameObject* root = GameObject::Create("SoundManager");
    for (const char* name : {"Dynamic", "Static", "Music", "Custom"}) {
      auto* source = GameObject::Create(name, root->transform())->AddComponent<AudioSource>();
      source->SetPlayOnAwake(false);
      sources.push_back(source);
    }
    sources[2]->SetClip(music.get());
    sources[2]->SetLoop(true);
    sources[2]->Play();
    // The manager is added last, when its four children already exist and the music is running.
    manager = root->AddComponent<SoundManager>();
    // The cast gives the null owner a type. The callback writes into this fixture.
    manager->OnSoundPlayed.AddCallback(static_cast<Object*>(nullptr),
                                       [this](const std::string& d, AudioSource* s, float volume, float pitch) {
                                         played.push_back({d, s->gameObject()->name(), volume, pitch});
                                       });
  }
  static std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    // One channel at 44100 samples a second, so a one-second clip holds 44100 equal samples.
    return AudioClip::FromSamples(name, 1, 44100, std::vector<int16_t>(size_t(44100 * seconds), 1000));
  }
  // The arguments are minimum first, but the record lists the maximum before the minimum. Swapping
  // them in the braces would turn the range around.
  SoundData Effect(float minValue = 0.8f, float maxValue = 1.0f) { return {"Effect", effect.get(), maxValue, minValue}; }
  AudioSource* Dynamic() { return sources[0]; }
  AudioSource* Static() { return sources[1]; }
  AudioSource* Music() { return sources[2]; }
  AudioSource* Custom() { return sources[3]; }

  // The fixture owns the clips. Sources and sound records are handed bare pointers, so these have
  // to live as long as the sounds are in use.
  std::shared_ptr<AudioClip> music = Clip("music", 4), effect = Clip("effect", 1);
  std::vector<AudioSource*> sources;
  SoundManager* manager = nullptr;
  std::vector<Played> played;
};

TEST_F(SoundManagerTest, StoredSwitchesMuteAtStartAndThePanelsPressUnmutesAtOnce) {
  struct Case {
    int soundOff, musicOff;
  };
  // The 7 shows that any non-zero stored value counts as off, not just 1.
  for (Case c : {Case{1, 0}, Case{0, 1}, Case{7, 1}}) {
    SCOPED_TRACE(testing::Message() << "SoundOff " << c.soundOff << ", BGMusicOff " << c.musicOff);
    Prefs::SetInt("SoundOff", c.soundOff);
    Prefs::SetInt("BGMusicOff", c.musicOff);
    // The previous round's sources were destroyed at its end. Without this the accessors would
    // still return those dead pointers.
    sources.clear();
    MakeSounds();
    GameManager* gm = StartGame();
    for (AudioSource* s : {Dynamic(), Static(), Custom()}) EXPECT_EQ(s->mute(), c.soundOff != 0) << s->gameObject()->name();
    EXPECT_EQ(Music()->mute(), c.musicOff != 0);
    EXPECT_TRUE(Music()->isPlaying());  // muted or not, the music runs on

    // Flips the stored state: a round that began muted unmutes, and one that began audible mutes.
    // The flag is set before the press is announced, and the music must not follow the effects'
    // switch.
    gm->SetSoundOff(c.soundOff == 0);
    gm->SFXPressed();
    for (AudioSource* s : {Dynamic(), Static(), Custom()}) EXPECT_EQ(s->mute(), c.soundOff == 0);
    EXPECT_EQ(Music()->mute(), c.musicOff != 0);
    gm->SetBGMusicOff(c.musicOff == 0);
    gm->BGMusicPressed();
    EXPECT_EQ(Music()->mute(), c.musicOff == 0);
    runtime.DestroyAllImmediate();
  }
}

TEST_F(SoundManagerTest, ALevelLoadCutsRunningEffectsButNotTheMusic) {
  MakeSounds();
  GameManager* gm = StartGame();
  // The three calls land on Static, Dynamic and Custom in turn, so all the effect sources are busy
  // before the reload.
  manager->PlayOneShot(Effect());
  manager->PlayOneShotWithPitchRange(Effect());
  manager->PlayOneShotCustom(Effect(), 0);
  Frame();
  for (AudioSource* s : {Dynamic(), Static(), Custom(), Music()}) EXPECT_TRUE(s->isPlaying()) << s->gameObject()->name();

  gm->ReloadLevel();
  Seconds(0.1f);  // the new level loads within its first frames
  // The effects last a second, so at this point they would still be sounding if the load hadn't
  // cut them.
  for (AudioSource* s : {Dynamic(), Static(), Custom()}) EXPECT_FALSE(s->isPlaying()) << s->gameObject()->name();
  EXPECT_TRUE(Music()->isPlaying());
  // A restart during the load would have left the position below the 0.1 s just waited.
  EXPECT_GT(Music()->time(), 0.1f);  // not restarted either
}

TEST_F(SoundManagerTest, TheHopSoundKeepsAGapOfAFifthOfASecond) {
  MakeSounds();
  StartGame();
  manager->PlayOneShotCustom(Effect(), 0.3f);
  Seconds(0.1f);
  manager->PlayOneShotCustom(Effect(), 0.4f);  // too soon: ignored
  Seconds(0.15f);
  // This comes 0.25 s after the first play but 0.15 s after the refused one. It is accepted, so a
  // refused call doesn't restart the gap.
  manager->PlayOneShotCustom(Effect(), 0.5f);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].source, "Custom");
  // The second argument is added to a pitch of 1, so 0.3 plays at 1.3.
  EXPECT_FLOAT_EQ(played[0].pitch, 1.3f);
  EXPECT_FLOAT_EQ(played[1].pitch, 1.5f);
  EXPECT_FLOAT_EQ(Custom()->pitch(), 1.5f);
  // The backend's own count confirms that the refused call never reached the device.
  EXPECT_EQ(AudioSystem::Current().recording()->PlayCount("effect"), 2);
}

TEST_F(SoundManagerTest, VolumesAndPitchesFollowTheOperation) {
  MakeSounds();
  StartGame();
  for (int i = 0; i < 20; ++i) {
    manager->PlayOneShot(Effect(0.2f, 0.8f));
    manager->PlayOneShotWithPitchRange(Effect(0.2f, 0.8f));
  }
  float lowest = 2, highest = 0;
  for (const Played& p : played) {
    if (p.source == "Static") {
      EXPECT_FLOAT_EQ(p.volume, 0.8f);  // MinValue plays no part
      EXPECT_FLOAT_EQ(p.pitch, 1.0f);
    } else {
      EXPECT_EQ(p.source, "Dynamic");
      EXPECT_GE(p.volume, 0.2f);
      EXPECT_LE(p.volume, 0.8f);
      EXPECT_GE(p.pitch, 1.0f);
      EXPECT_LE(p.pitch, 1.5f);
      lowest = std::min(lowest, p.pitch);
      highest = std::max(highest, p.pitch);
    }
  }
  // The pitch range is 0.5 wide, so twenty random draws lying within 0.1 of each other is
  // practically impossible.
  EXPECT_GT(highest - lowest, 0.1f);  // drawn, not fixed
  for (const AudioRecord& r : AudioSystem::Current().recording()->Plays())
    if (r.source == "Static") {
      EXPECT_FLOAT_EQ(r.volume, 0.8f);
    }
}

TEST_F(SoundManagerTest, CooldownPlaysShareOneClockAndARecordWithoutAClipPlaysNothing) {
  MakeSounds();
  StartGame();
  manager->PlayOneShotCustom(Effect(), 0);
  manager->PlayOneShotWithCooldown(Effect());  // within the custom play's 0.2 s
  Seconds(0.25f);
  manager->PlayOneShotWithCooldown(Effect());
  Seconds(0.05f);
  // The last custom play is 0.3 s old, yet this one is refused because the cooldown play came 0.05
  // s ago. Separate clocks would have let it through.
  manager->PlayOneShotCustom(Effect(), 0);  // within its 0.1 s
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1].source, "Dynamic");

  manager->PlayOneShot(SoundData{"Silent", nullptr, 1, 1});
  // Without a clip the play event isn't raised either, so listeners don't hear of it.
  EXPECT_EQ(played.size(), 2u);
}

// The hop sound plays while the player walks, frame after frame: once the voices are warm, playing
// and retiring them allocates nothing.
TEST_F(SoundManagerTest, SteadyHoppingAllocatesNothing) {
  const SoundData hop{"HoppingSound", effect.get(), 0.7f, 0.5f};
  config.GameCalibration.SoundFX = {hop};
  MakeSounds();
  GameManager* gm = StartGame();
  // The backend's records would grow with the plays and be counted as allocations.
  AudioSystem::Current().recording()->keepRecords = false;
  // Two walks of 120 frames with at most two plays a frame give no more than 480 entries, so the
  // list never has to grow.
  played.reserve(1000);  // the fixture's own record of plays
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      manager->PlayOneShotCustom(gm->GameCalibration().GetSoundData("HoppingSound"), i * 0.001f);
      manager->PlayOneShot(hop);
      Frame();
    }
  };
  // The first walk warms the voices up, and its allocations fall outside the count.
  walk(120);
  const long before = testsupport::Allocations();
  walk(120);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
}

TEST_F(SoundManagerTest, WeaponsPlayTheirRecordsByNameOnTheSourceTheirKindUses) {
  // Set before the game starts, since the weapon helpers pass a name and leave the record to be
  // looked up in the calibration.
  config.GameCalibration.SoundFX = {{"SwitchToggle", effect.get(), 1, 0.8f}, {"ExplosionFire", effect.get(), 1, 0.7f}};
  MakeSounds();
  StartGame();
  PlayWeaponSound("SwitchToggle");
  PlayWeaponSoundWithPitchRange("ExplosionFire");
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].description, "SwitchToggle");
  EXPECT_EQ(played[0].source, "Static");
  EXPECT_EQ(played[1].description, "ExplosionFire");
  EXPECT_EQ(played[1].source, "Dynamic");
  EXPECT_GE(played[1].pitch, 1.0f);
}

}  // namespace
