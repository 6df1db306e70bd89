/*
 * Converts between calendar fields and the single count of seconds since 0001-01-01 that a
 * DateTime stores. FromParts goes from fields to seconds through std::chrono's day count, and
 * CalendarDay goes back for Year, Month and Day. Both shift by kDaysToUnixEpoch, so they must
 * agree on it.
 */
#include "engine/platform/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

namespace chr = std::chrono;

// Days from 0001-01-01 to 1970-01-01, the epoch of std::chrono's calendar.
constexpr int64_t kDaysToUnixEpoch = 719162;
constexpr int64_t kMaxSeconds = (kDaysToUnixEpoch + 2932896) * 86400 + 86399;  // 9999-12-31 23:59:59

// Second 86400 falls on day 1, which becomes 1 - 719162 = -719161 days from 1970, that is
// 0001-01-02.
chr::year_month_day CalendarDay(int64_t seconds) {
  return chr::year_month_day(chr::sys_days(chr::days(seconds / 86400 - kDaysToUnixEpoch)));
}

}  // namespace

DateTime DateTime::MaxValue() { return DateTime(kMaxSeconds); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const chr::year_month_day date(chr::year(year), chr::month(static_cast<unsigned>(month)),
                                 chr::day(static_cast<unsigned>(day)));
  if (month < 1 || day < 1 || !date.ok()) return std::nullopt;
  const int64_t days = chr::sys_days(date).time_since_epoch().count() + kDaysToUnixEpoch;
  return DateTime(days * 86400 + hour * 3600 + minute * 60 + second);
}

int DateTime::Year() const { return static_cast<int>(CalendarDay(seconds_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarDay(seconds_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarDay(seconds_).day())); }

DateTime DateTime::AddSeconds(double seconds) const {
  // Clamping cannot bring NaN into range, and casting it to an integer is undefined, so the time
  // stays as it is.
  if (std::isnan(seconds)) return *this;
  const double moved = std::round(static_cast<double>(seconds_) + seconds);
  // Clamped while still a double, because casting a value outside int64_t's range is undefined; an
  // infinite step thus ends at MinValue or MaxValue.
  return DateTime(static_cast<int64_t>(std::clamp(moved, 0.0, static_cast<double>(kMaxSeconds))));
}

std::string DateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

}  // namespace engine
