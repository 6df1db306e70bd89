/*
 * Holds a source's settings and turns calls on it into voices of the current AudioSystem, which
 * does the timing. The source remembers just the id of its own clip's voice; one-shots are found
 * again by the source's instance id. The setters for volume, pitch, mute and loop store the value
 * first and then ask for a refresh, because the refresh reads the values back from the source.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

namespace engine {

void AudioSource::SetClip(AudioClip* clip) {
  if (clip == clip_) return;
  clip_ = clip;
  // Ends the own clip's voice alone, so one-shots keep sounding. The id may belong to a voice that
  // has already ended, in which case StopVoice finds nothing and returns.
  if (voice_ && Runtime::HasCurrent()) AudioSystem::Current().StopVoice(voice_);
  voice_ = 0;
}

// Settings may be set before the object is in a running scene (templates): only live voices care.
void AudioSource::SetVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  if (Runtime::HasCurrent()) AudioSystem::Current().RefreshSource(*this);
}

void AudioSource::SetPitch(float pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  if (Runtime::HasCurrent()) AudioSystem::Current().RefreshSource(*this);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  if (Runtime::HasCurrent()) AudioSystem::Current().RefreshSource(*this);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  if (Runtime::HasCurrent()) AudioSystem::Current().RefreshSource(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource '{}' is disabled and cannot play", gameObject() ? name() : std::string("?"));
    return;
  }
  AudioSystem& audio = AudioSystem::Current();
  // Ending the old voice first keeps a repeated Play from layering the clip over itself. With no
  // clip the id becomes 0, for which time() gives 0.
  if (voice_) audio.StopVoice(voice_);
  voice_ = clip_ ? audio.StartVoice(*this, *clip_, 1.0f, false) : 0;
}

void AudioSource::Stop() {
  voice_ = 0;
  if (Runtime::HasCurrent()) AudioSystem::Current().StopSource(*this);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource '{}': PlayOneShot without a clip", gameObject() ? name() : std::string("?"));
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource '{}' is disabled and cannot play", gameObject() ? name() : std::string("?"));
    return;
  }
  // The id is not stored, so time() and a later Play leave one-shots alone. A negative scale
  // counts as 0.
  AudioSystem::Current().StartVoice(*this, *clip, std::max(volumeScale, 0.0f), true);
}

bool AudioSource::isPlaying() const { return Runtime::HasCurrent() && AudioSystem::Current().IsSourcePlaying(*this); }

float AudioSource::time() const { return Runtime::HasCurrent() ? AudioSystem::Current().Position(voice_) : 0.0f; }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

TIPTOE_COMPONENT(AudioSource, Behaviour) {
  type.Property("clip", &AudioSource::clip, &AudioSource::SetClip);
  type.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
  type.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
  type.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
  type.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
  type.Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
}

}  // namespace engine
