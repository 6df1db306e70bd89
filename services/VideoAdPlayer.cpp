/*
 * Carries a clip from a web request to playback through a callback and a check on each frame.
 * Awake sends the request, OnDownloaded decodes, checks and caches the answer and then prepares
 * the player, and Update waits for that player to become ready. A failed step records its reason
 * in m_LastError and ends the chain; nothing here asks again or falls back to a file cached
 * earlier.
 */
#include "services/VideoAdPlayer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/VideoPlayer.h"
#include "services/Base64.h"
#include "services/OutsideServices.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(VideoAdPlayer, engine::Behaviour) {
  type.Field("VideoPlayer", &VideoAdPlayer::VideoPlayer);
  type.Field("PlayWhenReady", &VideoAdPlayer::PlayWhenReady);
  type.Field("VideoAdUrlBase64", &VideoAdPlayer::VideoAdUrlBase64);
  type.Field("VideoAdUrlMP4", &VideoAdPlayer::VideoAdUrlMP4);
}

void VideoAdPlayer::Reset() {
  if (!VideoPlayer) VideoPlayer = GetComponentInChildren<engine::VideoPlayer>(true);
}

std::string VideoAdPlayer::CachedVideoPath() { return engine::Application::persistentDataPath() + "/" + k_AdName; }

void VideoAdPlayer::Awake() {
  const std::string url = VideoAdUrlBase64.empty() ? OutsideServices::Current().crossPromotionVideoUrl : VideoAdUrlBase64;
  if (url.empty()) {
    // Nothing to download is how most runs start: said once, quietly.
    m_LastError = "no address to download the video from";
    engine::Log::Info("Promotional video: {}", m_LastError);
    return;
  }
  // For 32 MiB the limit below comes to 11,184,810 * 4 + 1,048,576 = 45,787,816 characters.
  engine::WebRequestOptions options;
  // Base64 takes four characters for three bytes, plus line breaks.
  options.maxBytes = k_MaxVideoBytes / 3 * 4 + k_MaxVideoBytes / 32;
  // The answer may arrive after the component is destroyed; the reference then reads as empty and
  // the answer is dropped.
  const engine::Ref<VideoAdPlayer> self(this);
  m_Request = engine::WebRequest::Get(url, options, [self](const engine::WebResponse& response) {
    if (VideoAdPlayer* me = self.Get()) me->OnDownloaded(response);
  });
}

void VideoAdPlayer::Fail(const std::string& why) {
  m_LastError = why;
  engine::Log::Warning("Promotional video: {}; nothing is played", why);
}

bool VideoAdPlayer::DecodeVideo(const std::string& text, std::string& bytes, std::string& error) {
  if (!Base64::Decode(text, bytes, error)) {
    error = "the downloaded text is not Base64 (" + error + ")";
    return false;
  }
  if (bytes.empty()) {
    error = "the downloaded video is empty";
    return false;
  }
  // Size is checked again after decoding, because the request's allowance for line breaks lets
  // unbroken text for up to 34,340,862 bytes through.
  if (bytes.size() > k_MaxVideoBytes) {
    error = "the downloaded video is larger than " + std::to_string(k_MaxVideoBytes) + " bytes";
    return false;
  }
  // Every MP4 file starts with its file-type box.
  if (bytes.size() < 12 || bytes.compare(4, 4, "ftyp") != 0) {
    error = "the downloaded bytes are not an MP4 video";
    return false;
  }
  return true;
}

void VideoAdPlayer::OnDownloaded(const engine::WebResponse& response) {
  m_Request = {};  // released in every case
  if (!response.Succeeded()) {
    Fail("the download failed: " + (response.networkError ? response.error : "the server answered " + std::to_string(response.status)));
    return;
  }
  std::string bytes, error;
  if (!DecodeVideo(response.bytes, bytes, error)) {
    Fail(error);
    return;
  }
  // Written beside the cache and renamed over it, so the cache is never a part of a video.
  const std::string path = CachedVideoPath();
  // The part file sits in the cache's own folder, so the rename stays within one file system.
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk shows in the stream state tested next.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      Fail("the video cannot be written to " + part);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    Fail("the video cannot be cached at " + path);
    return;
  }
  m_LastError.clear();
  if (engine::VideoPlayer* player = VideoPlayer.Get()) {
    player->SetUrl("file://" + path);
    player->Prepare();
  }
}

void VideoAdPlayer::Update() {
  engine::VideoPlayer* player = VideoPlayer.Get();
  // Tested on each frame, so PlayWhenReady may also be set after the player is prepared. Clearing
  // it holds back a start but does not stop a clip that is playing, and a clip that stops while
  // still prepared is started again.
  if (!PlayWhenReady || !player || !player->isPrepared() || player->isPlaying()) return;
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
  player->Play();
}

}  // namespace QuorvaneSDKSlim
