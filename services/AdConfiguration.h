#pragma once
// One promoted app of the cross-promotion panel (a configuration asset).
#include <string>

namespace engine {
struct VideoClip;
}

namespace QuorvaneSDKSlim {

struct AdConfiguration {
  bool IOS = false;  // not read
  std::string IOSAppID;
  bool Android = false;  // not read
  std::string AndroidAppID;
  engine::VideoClip* VideoClip = nullptr;
};

}  // namespace QuorvaneSDKSlim
