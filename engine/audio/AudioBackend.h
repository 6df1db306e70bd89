#pragma once
// Where sound goes: the desktop app implements this with OpenAL; headless runs and tests use the
// RecordingAudioBackend. The engine's AudioSystem decides what plays and for how long; a backend only
// follows its calls:
//  - Start: a voice begins its clip from the start (a source's clip or a one-shot);
//  - Change: volume, pitch, mute or loop of a playing voice changed;
//  - Stop: the voice ends (stopped, or its clip is over). Each id is started and stopped once.
//  - Update: once a frame, after the frame's calls.
// `volume` is the gain to play at (the source's volume times the one-shot's factor); a muted voice
// keeps playing silently; `pitch` is > 0 and also speeds the clip up.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class AudioClip;

using AudioVoiceId = uint32_t;

struct AudioVoice {
  AudioVoiceId id = 0;
  const AudioClip* clip = nullptr;
  InstanceId source = 0;                 // the AudioSource's instance id
  const std::string* sourceName = nullptr;  // its object's name, valid during the call
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  bool loop = false;
  bool oneShot = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Start(const AudioVoice& voice) = 0;
  virtual void Change(const AudioVoice& voice) = 0;
  virtual void Stop(AudioVoiceId voice) = 0;
  virtual void Update() {}
};

}  // namespace engine
