#include "tools/sim/PlatformSetup.h"

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"

namespace sim {

bool ConfigurePlatform(const SessionSettings& settings, const std::string& dataDir, std::string& error) {
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Application::SetEditor(settings.dev);
  engine::Application::SetPlatform(settings.platform);
  if (settings.now.empty()) {
    engine::Clock::UseSystemClock();
    return true;
  }
  auto moment = engine::DateTime::Parse(settings.now);
  if (!moment) {
    error = "--now: not a date and time \"yyyy-MM-dd HH:mm:ss\": " + settings.now;
    return false;
  }
  // The clock then moves on with the run's own clock (GameSession::Step).
  engine::Clock::Set(*moment);
  return true;
}

}  // namespace sim
