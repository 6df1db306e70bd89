// The remote configuration document the remote-config stand-in fetches.
#include "fuzz/FuzzAssets.h"
#include "services/local/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::vector<std::string> skipped;
  auto values = QuorvaneSDKSlim::local::LocalRemoteConfig::ParseDocument(std::string(fuzz::Text(data, size)), error, skipped);
  (void)values;
  return 0;
}
