// The promotional video's Base64 text, as the cross-promotion panel downloads it: decoded and
// checked before anything is cached.
#include "fuzz/FuzzAssets.h"
#include "services/VideoAdPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes, error;
  QuorvaneSDKSlim::VideoAdPlayer::DecodeVideo(std::string(fuzz::Text(data, size)), bytes, error);
  return 0;
}
