#pragma once
// Plays the engine's voices through OpenAL Soft.
//  - Sources come from a pool made as voices need them, capped at what the device gives (OpenAL
//    allows 256 by default; the engine plays at most 64 voices at once).
//  - One buffer per clip, made on the first play and kept (clips are assets and live as long as
//    the program); a clip whose samples moved is uploaded again.
//  - Every voice plays relative to the listener: the game's sounds are not placed in space.
//  - Open() fails without an audio device (CI, a headless server); the engine then keeps its
//    recording backend and the game runs silent.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace app {

class OpenAlAudioBackend : public engine::AudioBackend {
 public:
  // Opens the default device; null with `error` set when there is none.
  static std::unique_ptr<OpenAlAudioBackend> Open(std::string& error);
  ~OpenAlAudioBackend() override;

  void Start(const engine::AudioVoice& voice) override;
  void Change(const engine::AudioVoice& voice) override;
  void Stop(engine::AudioVoiceId voice) override;

  // Holds every voice where it is (the window is minimised or lost focus) and resumes them.
  void SetPaused(bool paused);
  int sourceCount() const { return int(sources_.size()); }

  // What OpenAL holds for a voice (diagnostics and tests); empty when the voice has no source.
  struct VoiceState {
    float gain = 0;
    float pitch = 0;
    bool looping = false;
    ALint state = 0;  // AL_PLAYING, AL_PAUSED, AL_INITIAL, AL_STOPPED
  };
  std::optional<VoiceState> Inspect(engine::AudioVoiceId voice) const;

 private:
  OpenAlAudioBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  struct Source {
    ALuint id = 0;
    engine::AudioVoiceId voice = 0;  // 0: free
    uint64_t startedAt = 0;          // order of starting, to replace the oldest when all are busy
  };
  struct Buffer {
    ALuint id = 0;
    const int16_t* samples = nullptr;
    size_t count = 0;
  };
  Source* SourceOf(engine::AudioVoiceId voice);
  Source* FreeSource();
  ALuint BufferOf(const engine::AudioClip& clip);
  static void Apply(ALuint source, const engine::AudioVoice& voice);
  void Release(Source& s);

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Source> sources_;
  bool poolFull_ = false;  // the device gave no more sources
  std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
  uint64_t starts_ = 0;
  bool paused_ = false;
  std::vector<ALuint> pausedByUs_;
};

}  // namespace app
