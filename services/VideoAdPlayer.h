#pragma once
// Plays a video it downloads as Base64 text (from VideoAdUrlBase64, or else the promotion
// server of the outside services). At creation it requests the text; a
// download that arrives whole, decodes as standard Base64 and holds an MP4 file is cached as
// <data folder>/VideoAd.mp4 (written whole or not at all, replacing the earlier one), and the
// video player is pointed at it and prepared. Anything else is reported and nothing plays.
// Once prepared, the video starts (with the component's first child shown) when PlayWhenReady.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/WebRequest.h"

namespace engine {
class VideoPlayer;
}

namespace QuorvaneSDKSlim {

class VideoAdPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::VideoPlayer> VideoPlayer;
  bool PlayWhenReady = true;
  std::string VideoAdUrlBase64;
  std::string VideoAdUrlMP4;  // not read
  static constexpr const char* k_AdName = "VideoAd.mp4";
  // A promotional clip larger than this is refused.
  static constexpr size_t k_MaxVideoBytes = size_t{32} << 20;

  // Editing help: takes the first video player among the children.
  void Reset();
  // The download starts at creation, so that a panel hidden before its first frame still fetches.
  void Awake() override;
  void Update() override;

  static std::string CachedVideoPath();
  // Decodes and checks downloaded text; false with `error` set when it is not a video to keep.
  static bool DecodeVideo(const std::string& text, std::string& bytes, std::string& error);
  // The last problem, "" when none (for the developer tools and tests).
  const std::string& lastError() const { return m_LastError; }

 private:
  void OnDownloaded(const engine::WebResponse& response);
  void Fail(const std::string& why);

  engine::WebRequest m_Request;
  std::string m_LastError;
};

}  // namespace QuorvaneSDKSlim
