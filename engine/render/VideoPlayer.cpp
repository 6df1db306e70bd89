/*
 * Tracks the playback state of a video file without decoding it. Play and Prepare only record a
 * request; Update resolves it in a later frame, checks that the file exists, raises the outcome
 * and advances the clock. A new clip or URL goes through Reset, which drops the request and
 * rewinds. Static code at the end registers the clip loader.
 */
#include "engine/render/VideoPlayer.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"

namespace engine {

// Leaves error_ alone, so the last failure stays readable after a stop until a later preparation
// replaces or clears it.
void VideoPlayer::Reset() {
  preparing_ = false;
  prepared_ = false;
  playWhenPrepared_ = false;
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void VideoPlayer::SetSource(VideoSource source) {
  // Setting the current source again leaves playback running, whereas SetUrl and SetClip reset
  // even for an unchanged value.
  if (source == source_) return;
  source_ = source;
  Reset();
}

void VideoPlayer::SetUrl(const std::string& url) {
  url_ = url;
  source_ = VideoSource::Url;
  Reset();
}

void VideoPlayer::SetClip(VideoClip* clip) {
  clip_ = clip;
  source_ = VideoSource::VideoClip;
  Reset();
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareFrame_ = Time::frameCount();
}

void VideoPlayer::Play() {
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  // Resuming from a pause gets past this check too, so started is raised again while time_ carries
  // on.
  if (playing_) return;
  playing_ = true;
  paused_ = false;
  started.Raise(this);
}

void VideoPlayer::Pause() {
  // Cancels a start still waiting for preparation; the preparation itself goes on.
  playWhenPrepared_ = false;
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() { Reset(); }

namespace {
// The file a source names, or an error.
bool SourceFile(VideoSource source, const std::string& url, const VideoClip* clip, std::filesystem::path& file,
                std::string& error) {
  if (source == VideoSource::VideoClip) {
    if (!clip) {
      error = "the video player has no clip";
      return false;
    }
    file = clip->fullPath;
    return true;
  }
  if (url.empty()) {
    error = "the video player has no URL";
    return false;
  }
  const std::string kFile = "file://";
  if (url.rfind(kFile, 0) == 0) {
    file = url.substr(kFile.size());
    return true;
  }
  if (url.find("://") != std::string::npos) {
    error = "only local files can be played (\"" + url + "\"); download the video first";
    return false;
  }
  file = url;
  return true;
}
}  // namespace

void VideoPlayer::ResolvePrepare() {
  // Cleared before any event is raised, so a handler can call Prepare again.
  preparing_ = false;
  std::filesystem::path file;
  std::string error;
  if (SourceFile(source_, url_, clip_, file, error)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) error = "video file not found: " + file.string();
  }
  if (!error.empty()) {
    error_ = error;
    playWhenPrepared_ = false;
    Log::Warning("VideoPlayer '{}': {}", name(), error);
    errorReceived.Raise(this, error_);
    return;
  }
  error_.clear();
  prepared_ = true;
  prepareCompleted.Raise(this);
  // A prepareCompleted handler may have stopped the player or changed its source, so both flags
  // are read after the event.
  if (playWhenPrepared_ && prepared_) {
    playWhenPrepared_ = false;
    Play();
  }
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Reset(); }

void VideoPlayer::Update() {
  // A preparation asked for in this frame completes in a later one, as a real decoder's would.
  if (preparing_ && Time::frameCount() > prepareFrame_) ResolvePrepare();
  // A player started by ResolvePrepare just above already counts this frame's delta.
  if (playing_) time_ += Time::DeltaTime();
}

namespace {
const bool g_videoClipLoader = [] {
  AssetDatabase::RegisterLoader(typeid(VideoClip), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(request.fullPath, ec)) {
      request.errors.push_back({request.path, "", "file not found"});
      return nullptr;
    }
    return std::make_shared<VideoClip>(
        VideoClip{request.fullPath.stem().string(), request.path, request.fullPath});
  });
  return true;
}();
}  // namespace

TIPTOE_ENUM(VideoSource, {{"VideoClip", 0}, {"Url", 1}});

TIPTOE_COMPONENT(VideoPlayer, Behaviour) {
  // The url and clip setters pick their source; the source comes last so a copy keeps the original's.
  type.Property("url", &VideoPlayer::url, &VideoPlayer::SetUrl);
  type.Property("clip", &VideoPlayer::clip, &VideoPlayer::SetClip);
  type.Property("source", &VideoPlayer::source, &VideoPlayer::SetSource);
  type.Field("playOnAwake", &VideoPlayer::playOnAwake);
  type.Field("isLooping", &VideoPlayer::isLooping);
}

}  // namespace engine
