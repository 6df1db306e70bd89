#pragma once
// Plays a video clip or a file named by URL ("file:///path/x.mp4", or a plain path). The engine
// models the player's states; showing the pictures is the app's business.
//  - Prepare() checks the source; in a later frame the player is prepared (prepareCompleted) or
//    reports an error (errorReceived): a missing file, a network URL (only local files are played;
//    download first), or no source at all.
//  - Play() prepares first when needed and starts once prepared; Pause() keeps the position;
//    Stop() rewinds and forgets the preparation.
//  - Changing the source stops the player.
//  - The length of a clip is unknown to the engine (0): playback goes on until stopped, so
//    isLooping changes nothing here.
// Data: {"type": "VideoPlayer", "source": "VideoClip", "clip": {"asset": "videos/promo.mp4"}}.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/VideoClip.h"

namespace engine {

enum class VideoSource { VideoClip = 0, Url = 1 };

class VideoPlayer : public Behaviour {
 public:
  VideoSource source() const { return source_; }
  void SetSource(VideoSource source);
  const std::string& url() const { return url_; }
  void SetUrl(const std::string& url);  // also switches the source to Url
  VideoClip* clip() const { return clip_; }
  void SetClip(VideoClip* clip);        // also switches the source to VideoClip

  bool playOnAwake = true;
  bool isLooping = false;

  void Prepare();
  bool isPrepared() const { return prepared_; }
  void Play();
  void Pause();
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return prepared_ && !playing_ && paused_; }
  // Seconds played.
  double time() const { return time_; }
  double length() const { return 0; }
  // The last error, "" when none.
  const std::string& lastError() const { return error_; }

  Event<VideoPlayer*> prepareCompleted;
  Event<VideoPlayer*, const std::string&> errorReceived;
  Event<VideoPlayer*> started;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ResolvePrepare();
  void Reset();

  VideoSource source_ = VideoSource::VideoClip;
  std::string url_;
  VideoClip* clip_ = nullptr;
  bool preparing_ = false;
  int prepareFrame_ = 0;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  std::string error_;
};

}  // namespace engine
