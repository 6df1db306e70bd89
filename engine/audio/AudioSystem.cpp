/*
 * Keeps a fixed table of voices and works out from the clock how far each has played, so a voice
 * ends by calculation and not by a report from the backend. StartVoice fills a slot, RefreshSource
 * updates the slots of one source, and Release empties a slot and tells the backend. Finished
 * voices stay in the table until something retires them, so the queries test Finished as well as
 * the id.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr float kMinPitch = 0.01f;  // a pitch of 0 would never end; the backends need > 0
}

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() { return Runtime::Current().Require<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Voices are released while the old backend is still in place, so it gets the Stop for each
  // voice it was playing.
  for (Voice& v : voices_)
    if (v.id) Release(v);
  backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

RecordingAudioBackend* AudioSystem::recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

double AudioSystem::Now() const { return Runtime::Current().time().realtime; }

bool AudioSystem::Finished(const Voice& v) const {
  if (v.loop || !v.clip) return false;
  // The small tolerance keeps rounding in the clock sums from holding a voice for an extra frame.
  return Elapsed(v) >= double(v.clip->length()) - 1e-9;
}

AudioSystem::Voice* AudioSystem::Find(AudioVoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}
const AudioSystem::Voice* AudioSystem::Find(AudioVoiceId id) const { return const_cast<AudioSystem*>(this)->Find(id); }

AudioVoice AudioSystem::Describe(const Voice& v) const {
  AudioVoice out;
  out.id = v.id;
  out.clip = v.clip;
  out.source = v.sourceId;
  const AudioSource* s = v.source.Get();
  out.sourceName = s ? &s->gameObject()->name() : nullptr;
  out.volume = (s ? s->volume() : 1.0f) * v.volumeScale;
  out.pitch = v.pitch;
  out.mute = s ? s->mute() : false;
  out.loop = v.loop;
  out.oneShot = v.oneShot;
  return out;
}

void AudioSystem::Release(Voice& v) {
  // The id is copied first because resetting the slot clears it.
  const AudioVoiceId id = v.id;
  v = Voice{};
  backend_->Stop(id);
}

void AudioSystem::RetireFinished() {
  for (Voice& v : voices_)
    if (v.id && (Finished(v) || !v.source)) Release(v);
}

AudioVoiceId AudioSystem::StartVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
  // Expired voices go first, so that a running sound is not replaced while a finished one holds a
  // slot.
  RetireFinished();
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.id) {
      slot = &v;
      break;
    }
  if (!slot) {
    // Full: the oldest one-shot makes way (ids grow, so the smallest is the oldest), else the oldest.
    auto older = [](const Voice& a, const Voice& b) { return a.id < b.id; };
    auto oneShotFirst = [&](const Voice& a, const Voice& b) {
      return a.oneShot != b.oneShot ? a.oneShot : older(a, b);
    };
    // If the full table holds one-shots 7 and 9 and otherwise own-clip voices, 7 is replaced even
    // though voice 3 is older.
    slot = &*std::min_element(voices_.begin(), voices_.end(), oneShotFirst);
    Release(*slot);
  }
  Voice& v = *slot;
  v.id = nextId_++;
  // After the counter wraps, 0 is skipped because it marks a free slot.
  if (nextId_ == 0) nextId_ = 1;
  v.source = &source;
  v.sourceId = source.GetInstanceID();
  v.clip = &clip;
  v.volumeScale = volumeScale;
  v.pitch = std::max(source.pitch(), kMinPitch);
  v.loop = !oneShot && source.loop();
  v.oneShot = oneShot;
  v.offset = 0;
  v.stamp = Now();
  backend_->Start(Describe(v));
  return v.id;
}

void AudioSystem::StopVoice(AudioVoiceId id) {
  if (Voice* v = Find(id)) Release(*v);
}

void AudioSystem::StopSource(const AudioSource& source) {
  const InstanceId id = source.GetInstanceID();
  for (Voice& v : voices_)
    if (v.id && v.sourceId == id) Release(v);
}

void AudioSystem::RefreshSource(const AudioSource& source) {
  const InstanceId id = source.GetInstanceID();
  const double now = Now();
  for (Voice& v : voices_) {
    if (!v.id || v.sourceId != id) continue;
    // A voice already over is released here; otherwise switching loop on would bring it back to
    // life.
    if (Finished(v)) {
      Release(v);
      continue;
    }
    // Rebase the clock so the part already played keeps its old pitch.
    v.offset = Elapsed(v);
    // The stamp and pitch change only after the offset was taken with the old ones. Playing 2 s at
    // pitch 1 sets the offset to 2; 1 s later at pitch 2, Elapsed gives 2 + 1 x 2 = 4.
    v.stamp = now;
    v.pitch = std::max(source.pitch(), kMinPitch);
    v.loop = !v.oneShot && source.loop();
    backend_->Change(Describe(v));
  }
}

bool AudioSystem::IsPlaying(AudioVoiceId id) const {
  const Voice* v = Find(id);
  return v && !Finished(*v);
}

bool AudioSystem::IsSourcePlaying(const AudioSource& source) const {
  const InstanceId id = source.GetInstanceID();
  for (const Voice& v : voices_)
    if (v.id && v.sourceId == id && !Finished(v)) return true;
  return false;
}

float AudioSystem::Position(AudioVoiceId id) const {
  const Voice* v = Find(id);
  if (!v || Finished(*v) || !v->clip || v->clip->length() <= 0) return 0;
  const double played = Elapsed(*v);
  // A 3 s loop that has played 7.5 s is at 1.5 s.
  return float(v->loop ? std::fmod(played, double(v->clip->length())) : played);
}

int AudioSystem::PlayingVoices() const {
  int n = 0;
  for (const Voice& v : voices_)
    if (v.id && !Finished(v)) ++n;
  return n;
}

void AudioSystem::EndOfFrame() {
  RetireFinished();
  backend_->Update();
}

}  // namespace engine
