#pragma once
// Plays the game's sound effects on four audio sources of its object and its children, taken in
// hierarchy order before the first frame: dynamic (random pitch), static (plain one-shots), music,
// custom (the player's hopping). Follows the stored "SoundOff" (the three effect sources) and
// "BGMusicOff" (the music) switches, and cuts running effects when a level loads; the music plays on.
// With a source missing, what it would play is skipped.
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/GameManager.h"
#include "game/Singleton.h"
#include "game/SoundData.h"

class SoundManager : public Singleton<SoundManager> {
 public:
  engine::Ref<engine::AudioSource> m_StaticAudioSource;
  engine::Ref<engine::AudioSource> m_DynamicAudioSource;
  engine::Ref<engine::AudioSource> m_BGMusicAudioSource;
  engine::Ref<engine::AudioSource> m_CustomAudioSource;
  engine::Ref<::GameManager> GameManager;
  float m_SuctionCooldown = 0;  // game time before which the cooldown-limited plays are ignored

  // Every accepted play: the record's description, the source, the volume factor and the pitch.
  engine::Event<const std::string&, engine::AudioSource*, float, float> OnSoundPlayed;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Each plays the record's clip once on top of whatever its source plays.
  void PlayOneShot(SoundData i_SoundData);                    // static source, volume MaxValue
  void PlayOneShotWithPitchRange(SoundData i_SoundData);      // dynamic, pitch in [1, 1.5], volume in [Min, Max]
  void PlayOneShotWithCooldown(SoundData i_SoundData);        // the same, at most once per 0.1 s
  void PlayOneShotCustom(SoundData i_SoundData, float i_Pitch);  // custom, pitch 1 + i_Pitch, at most once per 0.2 s

  void GameManager_OnLevelLoaded(int i_Level);
  void GameManager_OnSFXPressed();
  void GameManager_OnBGMusicPressed();

 private:
  void Play(engine::AudioSource* i_Source, const SoundData& i_SoundData, float i_Volume, float i_Pitch);
  bool CooldownAllows(float i_Seconds);
  void ApplyEffectMute();
};
