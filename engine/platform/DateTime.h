#pragma once
// A local calendar date and time of day, to the second, from year 1 to year 9999
// (proleptic Gregorian calendar, no time zone: the device's local time).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
 public:
  // 0001-01-01 00:00:00, also what a default DateTime holds.
  static constexpr DateTime MinValue() { return DateTime(); }
  // 9999-12-31 23:59:59.
  static DateTime MaxValue();
  // Empty when a field is out of range (month 1-12, day within the month, hour 0-23, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);
  // Reads the usual written forms, surrounding blanks ignored:
  //   "yyyy-MM-dd HH:mm:ss" (also with 'T' for the blank), "yyyy/MM/dd HH:mm:ss", "MM/dd/yyyy HH:mm:ss",
  //   each also without the seconds or without the time, with one- or two-digit fields, fractional
  //   seconds (dropped) and an "AM"/"PM" suffix on a 12-hour clock.
  // Anything else, or an impossible date, gives empty.
  static std::optional<DateTime> Parse(std::string_view text);

  constexpr DateTime() = default;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(secondsOfDay() / 3600); }
  int Minute() const { return static_cast<int>(secondsOfDay() / 60 % 60); }
  int Second() const { return static_cast<int>(secondsOfDay() % 60); }

  // Midnight of the same day.
  DateTime Date() const { return DateTime(seconds_ - secondsOfDay()); }
  // Moved by whole seconds (fractions rounded to the nearest), kept within MinValue..MaxValue.
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
  // (this - earlier) in days, with the fraction: 36 hours later is 1.5.
  double DaysSince(const DateTime& earlier) const { return static_cast<double>(seconds_ - earlier.seconds_) / 86400.0; }
  int64_t SecondsSince(const DateTime& earlier) const { return seconds_ - earlier.seconds_; }

  // "yyyy-MM-dd HH:mm:ss", 24-hour clock.
  std::string ToString() const;

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  constexpr explicit DateTime(int64_t seconds) : seconds_(seconds) {}
  int64_t secondsOfDay() const { return seconds_ % 86400; }

  int64_t seconds_ = 0;  // since 0001-01-01 00:00:00
};

}  // namespace engine
