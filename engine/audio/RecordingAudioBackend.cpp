/*
 * Plays nothing and turns each Start, Change and Stop into an AudioRecord stamped with the
 * runtime's frame and times. Start also notes the voice in a live list, since Stop receives just
 * an id and looks up the clip and source names there.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

namespace engine {

void RecordingAudioBackend::Stamp(AudioRecord& r) const {
  if (!Runtime::HasCurrent()) return;
  const TimeState& t = Runtime::Current().time();
  r.frame = t.frameCount;
  r.time = t.time;
  r.realtime = t.realtime;
}

void RecordingAudioBackend::Add(AudioRecord record) {
  Stamp(record);
  // The callback runs whether or not records are kept, and before the move below empties the
  // record.
  if (onRecord) onRecord(record);
  if (keepRecords) records_.push_back(std::move(record));
}

namespace {
AudioRecord FromVoice(AudioEventKind kind, const AudioVoice& v) {
  AudioRecord r;
  r.kind = kind;
  r.voice = v.id;
  r.clip = v.clip ? v.clip->name() : "";
  r.source = v.sourceName ? *v.sourceName : "";
  r.sourceId = v.source;
  r.volume = v.volume;
  r.pitch = v.pitch;
  r.mute = v.mute;
  r.loop = v.loop;
  r.oneShot = v.oneShot;
  return r;
}
}  // namespace

void RecordingAudioBackend::Start(const AudioVoice& voice) {
  AudioRecord r = FromVoice(AudioEventKind::Start, voice);
  // The names are copied here before the record itself is moved away on the next line.
  live_.push_back({voice.id, r.clip, r.source, r.sourceId});
  Add(std::move(r));
}

void RecordingAudioBackend::Change(const AudioVoice& voice) { Add(FromVoice(AudioEventKind::Change, voice)); }

void RecordingAudioBackend::Stop(AudioVoiceId voice) {
  AudioRecord r;
  r.kind = AudioEventKind::Stop;
  r.voice = voice;
  auto it = std::find_if(live_.begin(), live_.end(), [voice](const Live& l) { return l.id == voice; });
  // For an id that is not live, the clip and source fields of the record keep their defaults.
  if (it != live_.end()) {
    r.clip = it->clip;
    r.source = it->source;
    r.sourceId = it->sourceId;
    live_.erase(it);
  }
  Add(std::move(r));
}

std::vector<AudioRecord> RecordingAudioBackend::Plays() const {
  std::vector<AudioRecord> out;
  for (const AudioRecord& r : records_)
    if (r.kind == AudioEventKind::Start) out.push_back(r);
  return out;
}

int RecordingAudioBackend::PlayCount(const std::string& clipName) const {
  // Counts kept records only, so plays made while keepRecords is false are missing.
  return int(std::count_if(records_.begin(), records_.end(), [&](const AudioRecord& r) {
    return r.kind == AudioEventKind::Start && r.clip == clipName;
  }));
}

}  // namespace engine
