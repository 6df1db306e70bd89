/*
 * Maps each Platform to its lower-case name and back. ParsePlatform lowers just the given name
 * before comparing, so the names in PlatformName must stay lower case, and a new platform has to
 * join the loop's list too.
 */
#include "engine/platform/Platform.h"

#include <cctype>

namespace engine {

std::string_view PlatformName(Platform platform) {
  switch (platform) {
    case Platform::Desktop: return "desktop";
    case Platform::Android: return "android";
    case Platform::IOS: return "ios";
  }
  return "desktop";
}

std::optional<Platform> ParsePlatform(std::string_view name) {
  for (Platform p : {Platform::Desktop, Platform::Android, Platform::IOS}) {
    const std::string_view known = PlatformName(p);
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == known[i];
    if (same) return p;
  }
  return std::nullopt;
}

}  // namespace engine
