// The shipped scene's sound manager and diamond counter, and the calibration's sound records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneFile.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/DiamondController.h"
#include "tests/game/GameWorld.h"
#include "ui/SoundManager.h"

using namespace engine;

namespace {

using ShippedSounds = testgame::GameWorld;

// The manager's fields are compared with the names of the scene's objects, so reordering the
// source objects in the scene file would show up here as swapped names.
TEST_F(ShippedSounds, TheMainSceneTakesItsSourcesInOrderAndLoopsTheMusic) {
  DataErrors errors;
  ASSERT_TRUE(LoadSceneFile("scenes/main.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
  Frame();
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_TRUE(sounds);
  // The manager has to outlive level loads, or the music would stop with the old level.
  EXPECT_TRUE(sounds->gameObject()->dontDestroyOnLoad());
  // The assertion stops the test on an unset reference, because the lines below dereference these
  // sources.
  ASSERT_TRUE(sounds->m_DynamicAudioSource && sounds->m_StaticAudioSource && sounds->m_BGMusicAudioSource &&
              sounds->m_CustomAudioSource);
  EXPECT_EQ(sounds->m_DynamicAudioSource->gameObject()->name(), "Dynamic");
  EXPECT_EQ(sounds->m_StaticAudioSource->gameObject()->name(), "Static");
  EXPECT_EQ(sounds->m_CustomAudioSource->gameObject()->name(), "Custom");
  AudioSource* music = sounds->m_BGMusicAudioSource.Get();
  ASSERT_TRUE(music->clip());
  EXPECT_TRUE(music->loop());
  // One second past the clip's end, a source that didn't loop would have fallen silent.
  Seconds(music->clip()->length() + 1);
  EXPECT_TRUE(music->isPlaying());

  DiamondController* diamonds = DiamondController::Instance();
  ASSERT_TRUE(diamonds);
  // These references come from the scene file, so an unset one points to a broken link there.
  ASSERT_TRUE(diamonds->m_DiamondStashParent && diamonds->m_DiamondStashCount && diamonds->m_DiamondSummonPrefab);
  EXPECT_EQ(diamonds->m_DiamondStashCount->text(), "0");
}

// The pre-game panel's toggles reach the sound manager at once, and the stored switches hold.
TEST_F(ShippedSounds, ThePanelsToggleMuteTheEffectsOrTheMusic) {
  DataErrors errors;
  ASSERT_TRUE(LoadSceneFile("scenes/main.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
  Frame();
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_TRUE(sounds);
  // Finds the canvas first and then the button below it. A missing step gives null instead of a
  // crash, and the assertion after the two lookups reports it.
  auto button = [](const char* path) {
    GameObject* canvas = GameObject::Find("InputCanvas");
    Transform* found = canvas ? canvas->transform()->Find(path) : nullptr;
    return found ? found->gameObject()->GetComponent<Button>() : nullptr;
  };
  Button* sound = button("PreGamePanel/Toggles/SoundToggle");
  Button* music = button("PreGamePanel/Toggles/MusicToggle");
  ASSERT_TRUE(sound && music);

  // The click event is invoked directly, without a touch, so the check covers the wiring from
  // button to sound manager and not the input path. No frame passes before the mute flags are
  // read.
  sound->onClick.Invoke();
  EXPECT_TRUE(sounds->m_StaticAudioSource->mute() && sounds->m_DynamicAudioSource->mute() &&
              sounds->m_CustomAudioSource->mute());
  EXPECT_FALSE(sounds->m_BGMusicAudioSource->mute());
  EXPECT_EQ(Prefs::GetInt("SoundOff", 0), 1);
  music->onClick.Invoke();
  EXPECT_TRUE(sounds->m_BGMusicAudioSource->mute());
  // Both switches are off at this point. Turning the effects back on must leave the music muted,
  // which shows that the two groups don't share one flag.
  sound->onClick.Invoke();
  EXPECT_FALSE(sounds->m_StaticAudioSource->mute() || sounds->m_DynamicAudioSource->mute() ||
               sounds->m_CustomAudioSource->mute());
  EXPECT_TRUE(sounds->m_BGMusicAudioSource->mute());
}

// Every description the game plays has its own record and a short, mono 44.1 kHz clip.
TEST_F(ShippedSounds, EverySoundTheGamePlaysHasAShortClipOfItsOwn) {
  DataErrors errors;
  ASSERT_TRUE(LoadSceneFile("scenes/main.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
  const GameCalibration& calibration = GameManager::Instance()->GameCalibration();
  std::set<const AudioClip*> clips;
  for (const char* description : {"HoppingSound", "DiamondPickUp", "Caught", "LevelSuccess", "SwitchToggle", "ExplosionFire",
                                  "ShootLaser", "ExplosionLaser", "WarpHoleSucked", "DropImpact"}) {
    SCOPED_TRACE(description);
    // A lookup for an unknown name still returns a record, so the description has to be compared
    // before the rest means anything.
    const SoundData sound = calibration.GetSoundData(description);
    EXPECT_EQ(sound.Description, description);  // not the fallback of a missing record
    // Stops here on a missing clip, since the checks below read through the pointer.
    ASSERT_TRUE(sound.AudioClip);
    EXPECT_EQ(sound.AudioClip->channels(), 1);
    EXPECT_EQ(sound.AudioClip->frequency(), 44100);
    EXPECT_GT(sound.AudioClip->length(), 0.03f);
    EXPECT_LT(sound.AudioClip->length(), 1.5f);
    // `PlayOneShot` takes its volume from MaxValue, so a zero would make the sound inaudible.
    // MinValue may equal it, which leaves a range of a single value.
    EXPECT_GT(sound.MaxValue, 0.0f);
    EXPECT_LE(sound.MinValue, sound.MaxValue);
    clips.insert(sound.AudioClip);
  }
  // The set keeps one entry per clip pointer, so two descriptions sharing a clip would leave nine.
  // A new sound in the list above needs this count raised too.
  EXPECT_EQ(clips.size(), 10u);
}

}  // namespace
