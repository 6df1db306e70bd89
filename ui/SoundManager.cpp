/*
 * Routes each sound request to one of four audio sources and keeps their mute state in line with
 * the player's switches. Start subscribes to the game manager, hands out the sources and applies
 * the stored switches. The public play methods pick source, volume and pitch, some behind a shared
 * cooldown, and all end in Play, which also announces the sound to listeners.
 */
#include "ui/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(SoundManager, engine::Behaviour) {}

namespace {
constexpr float kMinPitch = 1.0f;
constexpr float kMaxPitch = 1.5f;
constexpr float kCooldownSeconds = 0.1f;
constexpr float kCustomCooldownSeconds = 0.2f;
}  // namespace

void SoundManager::Awake() {
  Singleton::Awake();
  // An instance that is not the registered one goes no further, here, in Start or in OnDestroy, so
  // it neither persists nor subscribes.
  if (!IsRegisteredInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  if (!IsRegisteredInstance()) return;
  GameManager = ::GameManager::Instance();
  if (GameManager) {
    GameManager->OnLevelLoaded.Add(this, &SoundManager::GameManager_OnLevelLoaded);
    GameManager->OnSFXPressed.Add(this, &SoundManager::GameManager_OnSFXPressed);
    GameManager->OnBGMusicPressed.Add(this, &SoundManager::GameManager_OnBGMusicPressed);
  }

  std::vector<engine::AudioSource*> sources;
  gameObject()->GetComponentsInChildren<engine::AudioSource>(sources);
  // The order of this list is the contract with the scene: the first source found becomes dynamic,
  // then static, music and custom. Reordering the children swaps their roles. Sources beyond the
  // fourth are ignored, and with fewer the remaining fields keep what they had.
  engine::Ref<engine::AudioSource>* roles[] = {&m_DynamicAudioSource, &m_StaticAudioSource, &m_BGMusicAudioSource,
                                               &m_CustomAudioSource};
  for (size_t i = 0; i < std::size(roles) && i < sources.size(); ++i) *roles[i] = sources[i];

  // Must follow the assignment of sources. The press events only report later changes, so the
  // stored switches are applied once here.
  if (GameManager) {
    ApplyEffectMute();
    GameManager_OnBGMusicPressed();
  }
}

void SoundManager::OnDestroy() {
  if (IsRegisteredInstance() && GameManager) {
    GameManager->OnLevelLoaded.Remove(this, &SoundManager::GameManager_OnLevelLoaded);
    GameManager->OnSFXPressed.Remove(this, &SoundManager::GameManager_OnSFXPressed);
    GameManager->OnBGMusicPressed.Remove(this, &SoundManager::GameManager_OnBGMusicPressed);
  }
  Singleton::OnDestroy();
}

void SoundManager::PlayOneShot(SoundData i_SoundData) {
  Play(m_StaticAudioSource.Get(), i_SoundData, i_SoundData.MaxValue, 0);
}

void SoundManager::PlayOneShotWithPitchRange(SoundData i_SoundData) {
  // A new pitch and volume for every play keep a repeated clip from sounding identical.
  const float pitch = engine::Random::Range(kMinPitch, kMaxPitch);
  Play(m_DynamicAudioSource.Get(), i_SoundData, engine::Random::Range(i_SoundData.MinValue, i_SoundData.MaxValue), pitch);
}

void SoundManager::PlayOneShotWithCooldown(SoundData i_SoundData) {
  if (!CooldownAllows(kCooldownSeconds)) return;
  PlayOneShotWithPitchRange(std::move(i_SoundData));
}

void SoundManager::PlayOneShotCustom(SoundData i_SoundData, float i_Pitch) {
  if (!CooldownAllows(kCustomCooldownSeconds)) return;
  // The added 1 makes i_Pitch an offset from normal pitch: 0 plays the clip unchanged and 0.2
  // plays it at 1.2.
  Play(m_CustomAudioSource.Get(), i_SoundData, i_SoundData.MaxValue, i_Pitch + 1);
}

// Both limited methods share this one timer, each with its own length. A custom play at 5.0 s
// blocks both until 5.2 s. A refused call leaves the timer alone, so steady requests can't push
// the next play back.
bool SoundManager::CooldownAllows(float i_Seconds) {
  const float now = engine::Time::time();
  if (now < m_SuctionCooldown) return false;
  m_SuctionCooldown = now + i_Seconds;
  return true;
}

// A pitch of 0 leaves the source's pitch as it is.
void SoundManager::Play(engine::AudioSource* i_Source, const SoundData& i_SoundData, float i_Volume, float i_Pitch) {
  // A play skipped here raises no OnSoundPlayed.
  if (!i_Source || !i_SoundData.AudioClip) return;
  if (i_Pitch > 0) i_Source->SetPitch(i_Pitch);
  i_Source->PlayOneShot(i_SoundData.AudioClip, i_Volume);
  // The pitch is read back from the source, so listeners get the real value even when 0 was passed
  // in.
  OnSoundPlayed.Raise(i_SoundData.Description, i_Source, i_Volume, i_Source->pitch());
}

void SoundManager::GameManager_OnLevelLoaded(int) {
  for (auto* source : {&m_StaticAudioSource, &m_DynamicAudioSource, &m_CustomAudioSource})
    if (*source) (*source)->Stop();
}

void SoundManager::GameManager_OnSFXPressed() { ApplyEffectMute(); }

void SoundManager::GameManager_OnBGMusicPressed() {
  if (GameManager && m_BGMusicAudioSource) m_BGMusicAudioSource->SetMute(GameManager->BGMusicOff());
}

// The music source is left out because it follows its own switch.
void SoundManager::ApplyEffectMute() {
  if (!GameManager) return;
  const bool off = GameManager->SoundOff();
  for (auto* source : {&m_DynamicAudioSource, &m_StaticAudioSource, &m_CustomAudioSource})
    if (*source) (*source)->SetMute(off);
}
