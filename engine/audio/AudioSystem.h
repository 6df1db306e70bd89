#pragma once
// The sounds playing now, one per Runtime (Runtime::Require<AudioSystem>()), behind an AudioBackend.
// It is the truth about what plays: a voice lasts its clip's length divided by its pitch on the
// driving clock (real time, unaffected by the time scale), in headless runs too, and the backend is
// told to stop it when that has passed.
//  - At most kMaxVoices play at once; a new one then replaces the oldest one-shot (or the oldest).
//  - The backend starts as a RecordingAudioBackend; the app swaps in its own before any sound plays
//    (voices playing at a swap are stopped).
//  - Starting and stopping voices allocates nothing; the recording backend's record does.
#include <array>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;

class AudioSystem : public EngineModule {
 public:
  static constexpr int kMaxVoices = 64;

  AudioSystem();
  ~AudioSystem() override;
  static AudioSystem& Current();

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recording backend, or null when another one is in use.
  RecordingAudioBackend* recording();

  // For AudioSource.
  AudioVoiceId StartVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
  void StopVoice(AudioVoiceId id);
  void StopSource(const AudioSource& source);
  void RefreshSource(const AudioSource& source);  // its volume, pitch, mute or loop changed
  bool IsPlaying(AudioVoiceId id) const;
  bool IsSourcePlaying(const AudioSource& source) const;
  // Seconds into the voice's clip (wrapped for loops); 0 when it is not playing.
  float Position(AudioVoiceId id) const;
  int PlayingVoices() const;

  void EndOfFrame() override;

 private:
  struct Voice {
    AudioVoiceId id = 0;  // 0: free
    Ref<AudioSource> source;
    InstanceId sourceId = 0;
    const AudioClip* clip = nullptr;
    float volumeScale = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    double offset = 0;  // clip seconds played up to `stamp`
    double stamp = 0;   // driving-clock time of the last rebase
  };
  double Now() const;
  double Elapsed(const Voice& v) const { return v.offset + (Now() - v.stamp) * v.pitch; }
  bool Finished(const Voice& v) const;
  Voice* Find(AudioVoiceId id);
  const Voice* Find(AudioVoiceId id) const;
  AudioVoice Describe(const Voice& v) const;
  void Release(Voice& v);  // tells the backend and frees the slot
  void RetireFinished();

  std::unique_ptr<AudioBackend> backend_;
  std::array<Voice, kMaxVoices> voices_{};
  AudioVoiceId nextId_ = 1;
};

}  // namespace engine
