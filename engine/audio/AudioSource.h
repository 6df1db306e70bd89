#pragma once
// Plays audio clips on its object: one clip of its own (Play / Stop) and any number of one-shots
// laid over it (PlayOneShot).
//  - isPlaying() is true while its clip or any of its one-shots is sounding (muted or not); a clip
//    ends after its length divided by the pitch, on the real-time clock.
//  - Stop() ends its clip and its one-shots. Disabling the source (or its object) stops it too; with
//    playOnAwake it plays its clip whenever it is enabled.
//  - volume (0..1), pitch and mute apply at once to everything the source is playing; loop to its
//    own clip (one-shots never loop). Mute silences without stopping.
//  - Changing the clip stops the old one. A disabled source plays nothing (with a warning).
// Data: {"type": "AudioSource", "clip": {"asset": "sounds/music.wav"}, "loop": true, "volume": 0.6}.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
 public:
  AudioClip* clip() const { return clip_; }
  void SetClip(AudioClip* clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Speed and pitch together: 2 plays an octave up in half the time. Kept above 0.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

  // Starts the clip from its beginning (again, when it is already playing).
  void Play();
  void Stop();
  // Plays `clip` once on top of whatever plays, at volume x volumeScale.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  bool isPlaying() const;
  // Seconds into its own clip; 0 when that is not playing.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioClip* clip_ = nullptr;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  bool playOnAwake_ = true;
  AudioVoiceId voice_ = 0;  // its own clip's voice
};

}  // namespace engine
