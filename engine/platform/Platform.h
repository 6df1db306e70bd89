#pragma once
// The kind of device the game runs on. The desktop build can be told to act as one of the
// phones (the app's and tools' --platform switch), so phone-only behaviour runs headless.
#include <optional>
#include <string_view>

namespace engine {

enum class Platform { Desktop, Android, IOS };

// "desktop", "android", "ios".
std::string_view PlatformName(Platform platform);
// Accepts the names above in any case; empty for anything else.
std::optional<Platform> ParsePlatform(std::string_view name);

}  // namespace engine
