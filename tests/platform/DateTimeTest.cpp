/*
 * Pins down DateTime, a calendar time in whole seconds between the years 1 and 9999. Values are
 * built from parts or parsed from text, moved by days or seconds, and compared mostly through
 * ToString, so the written form is itself part of what is tested. Bad parts and bad text give an
 * empty optional, while arithmetic that leaves the range stops at its end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/DateTime.h"

using engine::DateTime;

namespace {

// An invalid date is recorded as a failure and replaced by the earliest date, so the calling test
// carries on without reading an empty optional.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  std::optional<DateTime> t = DateTime::FromParts(y, mo, d, h, mi, s);
  EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
  return t.value_or(DateTime());
}

TEST(DateTimeCalendar, TheEndsOfTheRangeAreYearOneAndYear9999) {
  EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime(), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31 23:59:59");
  EXPECT_EQ(DateTime::MaxValue(), At(9999, 12, 31, 23, 59, 59));
}

TEST(DateTimeCalendar, FieldsOutsideTheCalendarAreRefused) {
  struct Case { int y, mo, d, h, mi, s; bool valid; };
  // 1900 has no 29 February because it divides by 100 but not by 400; 2000 divides by 400 and has
  // one. Hour 24 and second 60 are refused, not carried over.
  const Case cases[] = {
      {2024, 2, 29, 0, 0, 0, true},    {2023, 2, 29, 0, 0, 0, false}, {1900, 2, 29, 0, 0, 0, false},
      {2000, 2, 29, 0, 0, 0, true},    {2024, 4, 31, 0, 0, 0, false}, {2024, 13, 1, 0, 0, 0, false},
      {2024, 0, 1, 0, 0, 0, false},    {2024, 1, 0, 0, 0, 0, false},  {0, 1, 1, 0, 0, 0, false},
      {10000, 1, 1, 0, 0, 0, false},   {2024, 1, 1, 24, 0, 0, false}, {2024, 1, 1, 23, 60, 0, false},
      {2024, 1, 1, 23, 59, 60, false}, {2024, 1, 1, -1, 0, 0, false}, {2024, 12, 31, 23, 59, 59, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value(), c.valid)
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}

TEST(DateTimeCalendar, FieldsReadBackAndFormatWithLeadingZeros) {
  // A three-digit year and single-digit fields show the padding: four places for the year, two for
  // the rest.
  const DateTime t = At(987, 3, 5, 7, 8, 9);
  EXPECT_EQ(t.Year(), 987);
  EXPECT_EQ(t.Month(), 3);
  EXPECT_EQ(t.Day(), 5);
  EXPECT_EQ(t.Hour(), 7);
  EXPECT_EQ(t.Minute(), 8);
  EXPECT_EQ(t.Second(), 9);
  EXPECT_EQ(t.ToString(), "0987-03-05 07:08:09");
  EXPECT_EQ(t.Date().ToString(), "0987-03-05 00:00:00");
}

TEST(DateTimeArithmetic, AddingCrossesMonthYearAndLeapDayBoundaries) {
  EXPECT_EQ(At(2024, 2, 28, 12).AddDays(1).ToString(), "2024-02-29 12:00:00");
  EXPECT_EQ(At(2023, 2, 28, 12).AddDays(1).ToString(), "2023-03-01 12:00:00");
  EXPECT_EQ(At(2023, 12, 31, 23, 59, 59).AddSeconds(1).ToString(), "2024-01-01 00:00:00");
  EXPECT_EQ(At(2024, 3, 1).AddSeconds(-1).ToString(), "2024-02-29 23:59:59");
  EXPECT_EQ(At(2024, 1, 1).AddDays(0.5).ToString(), "2024-01-01 12:00:00");
  // 2023 has 365 days, so 365 back is 1 January 2023 and the 366th lands on 31 December 2022.
  EXPECT_EQ(At(2024, 1, 1).AddDays(-366).ToString(), "2022-12-31 00:00:00");
  // Fractions of a second are rounded: 1.6 becomes 2, where truncation would give 1.
  EXPECT_EQ(At(2024, 1, 1).AddSeconds(1.6).ToString(), "2024-01-01 00:00:02");
}

TEST(DateTimeArithmetic, AddingPastEitherEndStopsThere) {
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
  // Some 2.7 billion years ahead: a sum this large must stop at the end of the range, not wrap
  // round.
  EXPECT_EQ(At(2024, 1, 1).AddDays(1e12), DateTime::MaxValue());
}

TEST(DateTimeArithmetic, DifferencesAreInFractionalDays) {
  // From 10:00 to 22:00 on the next day is 36 hours, or 1.5 days. Swapping the two operands only
  // changes the sign.
  EXPECT_DOUBLE_EQ(At(2024, 3, 2, 22).DaysSince(At(2024, 3, 1, 10)), 1.5);
  EXPECT_DOUBLE_EQ(At(2024, 3, 1, 10).DaysSince(At(2024, 3, 2, 22)), -1.5);
  EXPECT_DOUBLE_EQ(At(2024, 3, 1).DaysSince(At(2024, 2, 1)), 29.0);
  EXPECT_EQ(At(2024, 3, 1, 0, 1).SecondsSince(At(2024, 3, 1)), 60);
  // From the earliest date (an unset stamp) every real day is far more than a day on.
  EXPECT_GT(At(2024, 1, 1).DaysSince(DateTime::MinValue()), 700000.0);
  EXPECT_LT(At(2024, 1, 1, 23, 59, 59), At(2024, 1, 2));
}

TEST(DateTimeParse, AcceptsTheCommonWrittenForms) {
  struct Case { const char* text; const char* reads; };
  // A four-digit first field means the year comes first, with either separator; with the year
  // last, the month leads. Fractions of a second are dropped, so 30.999 stays 30. On the 12-hour
  // clock 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13.
  const Case cases[] = {
      {"2024-03-01 10:00:00", "2024-03-01 10:00:00"},
      {"2024-03-01", "2024-03-01 00:00:00"},
      {"2024/03/01 10:20:30", "2024-03-01 10:20:30"},
      {"03/01/2024 10:20:30", "2024-03-01 10:20:30"},  // month first
      {"3/1/2024 9:05:00", "2024-03-01 09:05:00"},
      {"2024-3-1 9:05", "2024-03-01 09:05:00"},
      {"2024-03-01T10:20:30", "2024-03-01 10:20:30"},
      {"2024-03-01 10:20:30.999", "2024-03-01 10:20:30"},
      {"  2024-03-01 10:20:30 \n", "2024-03-01 10:20:30"},
      {"3/1/2024 1:02:03 PM", "2024-03-01 13:02:03"},
      {"3/1/2024 12:00:00 AM", "2024-03-01 00:00:00"},
      {"3/1/2024 12:30:00 pm", "2024-03-01 12:30:00"},
      {"2024-02-29 23:59:59", "2024-02-29 23:59:59"},
      {"0001-01-01 00:00:00", "0001-01-01 00:00:00"},
  };
  for (const Case& c : cases) {
    std::optional<DateTime> t = DateTime::Parse(c.text);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ(t->ToString(), c.reads) << c.text;
  }
}

TEST(DateTimeParse, RefusesTextThatIsNotADateAndImpossibleDates) {
  // Near misses of the accepted forms. Month, day and hour may have one digit, but seconds may
  // not, and a month of three digits is refused. Mixed separators, an hour without minutes, a zone
  // suffix, a sign and a point with no digits after it all fail, as do hours 0 and 13 with AM or
  // PM.
  const char* cases[] = {"UnSet", "", "   ", "2024", "2024-03", "2023-02-29", "2024-13-01", "2024-04-31",
                         "24-03-01", "01-03-2024", "2024-03/01", "2024-03-01 24:00:00", "2024-03-01 10:60",
                         "2024-03-01 10", "2024-03-01 10:00:00Z", "2024-03-01 10:00:00 XM", "3/1/2024 13:00 PM",
                         "3/1/2024 0:30 AM", "2024-03-01x", "20240-03-01", "2024-03-01 10:00:0",
                         "2024-03-01 10:00:00.", "+2024-03-01", "2024-003-01"};
  for (const char* text : cases) EXPECT_FALSE(DateTime::Parse(text).has_value()) << "'" << text << "'";
}

TEST(DateTimeParse, ReadsBackWhatItWrites) {
  // Both ends of the range and a leap day are included, as the values most likely to break a round
  // trip.
  for (const DateTime t : {DateTime::MinValue(), DateTime::MaxValue(), At(2024, 2, 29, 23, 59, 59), At(1999, 12, 31),
                           At(2024, 7, 4, 12, 0, 1)}) {
    std::optional<DateTime> back = DateTime::Parse(t.ToString());
    ASSERT_TRUE(back.has_value()) << t.ToString();
    EXPECT_EQ(*back, t);
  }
}

}  // namespace
