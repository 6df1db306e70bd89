#include "tools/sim/PlatformSetup.h"

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WebRequests.h"

namespace sim {

bool ConfigurePlatform(const SessionSettings& settings, const std::string& dataDir, std::string& error) {
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Application::SetEditor(settings.dev);
  engine::Application::SetPlatform(settings.platform);
  // Game time here runs as fast as the machine allows, so a web result must land in a set frame
  // (the next one) rather than whenever the real-time transfer ends, or runs differ.
  engine::WebRequests::SetWaitEachFrame(true);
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
