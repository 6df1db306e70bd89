// The shipped scene's sound manager and diamond counter, and the calibration's sound records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/data/SceneFile.h"
#include "game/DiamondController.h"
#include "tests/game/GameWorld.h"
#include "ui/SoundManager.h"

using namespace engine;

namespace {

using ShippedSounds = testgame::GameWorld;

TEST_F(ShippedSounds, TheMainSceneTakesItsSourcesInOrderAndLoopsTheMusic) {
  DataErrors errors;
  ASSERT_TRUE(LoadSceneFile("scenes/main.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
  Frame();
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_TRUE(sounds);
  EXPECT_TRUE(sounds->gameObject()->dontDestroyOnLoad());
  ASSERT_TRUE(sounds->m_DynamicAudioSource && sounds->m_StaticAudioSource && sounds->m_BGMusicAudioSource &&
              sounds->m_CustomAudioSource);
  EXPECT_EQ(sounds->m_DynamicAudioSource->gameObject()->name(), "Dynamic");
  EXPECT_EQ(sounds->m_StaticAudioSource->gameObject()->name(), "Static");
  EXPECT_EQ(sounds->m_CustomAudioSource->gameObject()->name(), "Custom");
  AudioSource* music = sounds->m_BGMusicAudioSource.Get();
  ASSERT_TRUE(music->clip());
  EXPECT_TRUE(music->loop());
  Seconds(music->clip()->length() + 1);
  EXPECT_TRUE(music->isPlaying());

  DiamondController* diamonds = DiamondController::Instance();
  ASSERT_TRUE(diamonds);
  ASSERT_TRUE(diamonds->m_DiamondStashParent && diamonds->m_DiamondStashCount && diamonds->m_DiamondSummonPrefab);
  EXPECT_EQ(diamonds->m_DiamondStashCount->text(), "0");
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
    const SoundData sound = calibration.GetSoundData(description);
    EXPECT_EQ(sound.Description, description);  // not the fallback of a missing record
    ASSERT_TRUE(sound.AudioClip);
    EXPECT_EQ(sound.AudioClip->channels(), 1);
    EXPECT_EQ(sound.AudioClip->frequency(), 44100);
    EXPECT_GT(sound.AudioClip->length(), 0.03f);
    EXPECT_LT(sound.AudioClip->length(), 1.5f);
    EXPECT_GT(sound.MaxValue, 0.0f);
    EXPECT_LE(sound.MinValue, sound.MaxValue);
    clips.insert(sound.AudioClip);
  }
  EXPECT_EQ(clips.size(), 10u);
}

}  // namespace
