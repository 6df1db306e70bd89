#pragma once
// The headless backend: plays nothing and keeps a record of every call, with the frame and the
// clocks at which it came, for tests and the simulator's trace.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioEventKind { Start, Change, Stop };

struct AudioRecord {
  AudioEventKind kind = AudioEventKind::Start;
  AudioVoiceId voice = 0;
  std::string clip;    // the clip's name ("" for Stop records of unknown voices)
  std::string source;  // the source object's name
  InstanceId sourceId = 0;
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  bool loop = false;
  bool oneShot = false;
  int frame = 0;
  double time = 0;      // scaled game time
  double realtime = 0;  // the driving clock
};

class RecordingAudioBackend : public AudioBackend {
 public:
  void Start(const AudioVoice& voice) override;
  void Change(const AudioVoice& voice) override;
  void Stop(AudioVoiceId voice) override;

  const std::vector<AudioRecord>& records() const { return records_; }
  // The Start records (what played), in order.
  std::vector<AudioRecord> Plays() const;
  // How many times the named clip started.
  int PlayCount(const std::string& clipName) const;
  void Clear() { records_.clear(); }

  // Off: records are only passed to onRecord (long simulator runs that stream them to a trace).
  bool keepRecords = true;
  std::function<void(const AudioRecord&)> onRecord;

 private:
  struct Live {
    AudioVoiceId id;
    std::string clip, source;
    InstanceId sourceId;
  };
  void Add(AudioRecord record);
  void Stamp(AudioRecord& r) const;
  std::vector<Live> live_;  // started and not yet stopped, to name the voice in its Stop record
  std::vector<AudioRecord> records_;
};

}  // namespace engine
