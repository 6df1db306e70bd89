/*
 * Plays the engine's voices through a pool of OpenAL sources that grows on demand up to a fixed
 * limit. Start gets the clip's buffer, takes a source and tags it with the voice id; Change and
 * Stop look the source up by that id and do nothing if it has passed to another voice. A voice of
 * 0 marks a free source. Sources due to play after a pause wait in a list, which Release keeps in
 * step. Clip buffers stay cached by clip address until destruction.
 */
#include "app/OpenAlAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace app {

namespace {
constexpr int kMaxSources = engine::AudioSystem::kMaxVoices;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    error = "the audio device gives no context";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  auto backend = std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
  backend->sources_.reserve(kMaxSources);
  backend->pausedByUs_.reserve(kMaxSources);
  return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // Order matters: OpenAL refuses to delete a buffer still attached to a source, and the context
  // must stay current until both are gone.
  for (Source& s : sources_) {
    alSourceStop(s.id);
    alSourcei(s.id, AL_BUFFER, 0);
    alDeleteSources(1, &s.id);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

// Expects a non-zero id, since 0 would match a free source.
OpenAlAudioBackend::Source* OpenAlAudioBackend::SourceOf(engine::AudioVoiceId voice) {
  for (Source& s : sources_)
    if (s.voice == voice) return &s;
  return nullptr;
}

// Tries a released source first, then a new one, then takes over the oldest. A source whose sound
// has ended still counts as busy until it is released.
OpenAlAudioBackend::Source* OpenAlAudioBackend::FreeSource() {
  for (Source& s : sources_)
    if (s.voice == 0) return &s;
  if (!poolFull_ && int(sources_.size()) < kMaxSources) {
    // Clears any earlier error, so the check below speaks for this call alone.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() == AL_NO_ERROR) {
      sources_.push_back({id, 0, 0});
      return &sources_.back();
    }
    // Remembered so that later starts do not ask the device again.
    poolFull_ = true;
    engine::Log::Warning("audio: the device gives no more than {} sources", sources_.size());
  }
  // Every source is busy: the oldest voice gives way.
  if (sources_.empty()) return nullptr;
  Source* oldest = &*std::min_element(sources_.begin(), sources_.end(),
                                      [](const Source& a, const Source& b) { return a.startedAt < b.startedAt; });
  // Clears the old voice id, so a late Change or Stop for it cannot affect the new sound.
  Release(*oldest);
  return oldest;
}

ALuint OpenAlAudioBackend::BufferOf(const engine::AudioClip& clip) {
  Buffer& b = buffers_[&clip];
  const auto& data = clip.data();
  // The address alone is not enough: the sample pointer and count also show when a clip's data was
  // replaced or another clip took its place.
  if (b.id && b.samples == data.data() && b.count == data.size()) return b.id;
  if (!b.id) alGenBuffers(1, &b.id);
  const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alGetError();
  alBufferData(b.id, format, data.data(), ALsizei(data.size() * sizeof(int16_t)), clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    engine::Log::Warning("audio: cannot load the clip {} into OpenAL", clip.name());
    return 0;
  }
  // Recorded only after a successful upload, so a clip that failed to load is tried again at its
  // next start.
  b.samples = data.data();
  b.count = data.size();
  return b.id;
}

void OpenAlAudioBackend::Apply(ALuint source, const engine::AudioVoice& voice) {
  // A muted voice keeps running at gain 0, so unmuting picks it up further on.
  alSourcef(source, AL_GAIN, voice.mute ? 0.0f : std::max(voice.volume, 0.0f));
  alSourcef(source, AL_PITCH, std::max(voice.pitch, 0.01f));  // OpenAL takes only pitches above 0
  alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Start(const engine::AudioVoice& voice) {
  if (!voice.clip || voice.clip->data().empty()) return;
  // Fetched before a source is claimed, so a clip that cannot load does not cut off another voice.
  const ALuint buffer = BufferOf(*voice.clip);
  if (!buffer) return;
  Source* s = FreeSource();
  if (!s) return;
  s->voice = voice.id;
  s->startedAt = ++starts_;
  alSourcei(s->id, AL_BUFFER, ALint(buffer));
  // Placed at the listener itself, so mono clips are not panned or weakened by distance.
  alSourcei(s->id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s->id, AL_POSITION, 0, 0, 0);
  Apply(s->id, voice);
  if (paused_) {
    pausedByUs_.push_back(s->id);  // starts when the window comes back
  } else {
    alSourcePlay(s->id);
  }
}

void OpenAlAudioBackend::Change(const engine::AudioVoice& voice) {
  if (Source* s = SourceOf(voice.id)) Apply(s->id, voice);
}

void OpenAlAudioBackend::Stop(engine::AudioVoiceId voice) {
  if (Source* s = SourceOf(voice)) Release(*s);
}

void OpenAlAudioBackend::Release(Source& s) {
  alSourceStop(s.id);
  alSourcei(s.id, AL_BUFFER, 0);
  // Without this, resuming would play a source that was stopped during the pause.
  pausedByUs_.erase(std::remove(pausedByUs_.begin(), pausedByUs_.end(), s.id), pausedByUs_.end());
  s.voice = 0;
}

void OpenAlAudioBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    for (Source& s : sources_) {
      if (!s.voice) continue;
      ALint state = 0;
      alGetSourcei(s.id, AL_SOURCE_STATE, &state);
      // Sources that have already finished are left out, since playing them on resume would start
      // them again from the beginning.
      if (state == AL_PLAYING) {
        alSourcePause(s.id);
        pausedByUs_.push_back(s.id);
      }
    }
  } else {
    for (ALuint id : pausedByUs_) alSourcePlay(id);
    pausedByUs_.clear();
  }
}

std::optional<OpenAlAudioBackend::VoiceState> OpenAlAudioBackend::Inspect(engine::AudioVoiceId voice) const {
  for (const Source& s : sources_) {
    // Free sources carry voice 0, so asking for 0 must find nothing.
    if (s.voice != voice || voice == 0) continue;
    VoiceState v;
    ALint looping = 0;
    alGetSourcef(s.id, AL_GAIN, &v.gain);
    alGetSourcef(s.id, AL_PITCH, &v.pitch);
    alGetSourcei(s.id, AL_LOOPING, &looping);
    alGetSourcei(s.id, AL_SOURCE_STATE, &v.state);
    v.looping = looping == AL_TRUE;
    return v;
  }
  return std::nullopt;
}

}  // namespace app
