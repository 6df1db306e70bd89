#include "engine/platform/Clock.h"

#include <ctime>

namespace engine {

namespace {
bool g_fixed = false;
DateTime g_moment;      // when fixed
double g_offset = 0;    // seconds added to the system clock when not fixed
}  // namespace

DateTime Clock::SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return DateTime::MinValue();
  // A leap second (tm_sec 60) reads as the last second of its minute.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second)
      .value_or(DateTime::MinValue());
}

DateTime Clock::Now() { return g_fixed ? g_moment : SystemNow().AddSeconds(g_offset); }

void Clock::Set(DateTime moment) {
  g_fixed = true;
  g_moment = moment;
}

void Clock::Advance(double seconds) {
  if (g_fixed)
    g_moment = g_moment.AddSeconds(seconds);
  else
    g_offset += seconds;
}

void Clock::UseSystemClock() {
  g_fixed = false;
  g_offset = 0;
}

bool Clock::IsFixed() { return g_fixed; }

}  // namespace engine
