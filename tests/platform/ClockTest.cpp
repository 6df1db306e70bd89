/*
 * Checks Clock in both of its modes: fixed at a set time, or following the system's local time
 * plus whatever shift was advanced. The mode is static state, so the fixture goes back to the
 * system clock after each test.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/platform/Clock.h"

using namespace engine;

namespace {

class LocalClock : public ::testing::Test {
 protected:
  void TearDown() override { Clock::UseSystemClock(); }
  static DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s).value();
  }
};

TEST_F(LocalClock, AFixedClockStandsStillUntilAdvanced) {
  Clock::Set(At(2024, 3, 1, 23, 30));
  EXPECT_TRUE(Clock::IsFixed());
  EXPECT_EQ(Clock::Now(), At(2024, 3, 1, 23, 30));
  EXPECT_EQ(Clock::Now(), At(2024, 3, 1, 23, 30));
  Clock::Advance(3600);
  EXPECT_EQ(Clock::Now().ToString(), "2024-03-02 00:30:00");
  // Two days back from 2 March is 29 February, because 2024 is a leap year.
  Clock::Advance(-86400 * 2);
  EXPECT_EQ(Clock::Now().ToString(), "2024-02-29 00:30:00");
}

TEST_F(LocalClock, TheSystemClockFollowsTheOsLocalTime) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0. A leap second reads as 60, which FromParts
  // refuses, so it is lowered to 59.
  const DateTime expected = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec > 59 ? 59 : local.tm_sec);
  EXPECT_FALSE(Clock::IsFixed());
  EXPECT_LE(std::abs(Clock::Now().SecondsSince(expected)), 2);
}

TEST_F(LocalClock, AdvancingTheSystemClockShiftsItAndReleasingForgetsTheShift) {
  Clock::Advance(86400);
  EXPECT_NEAR(static_cast<double>(Clock::Now().SecondsSince(Clock::SystemNow())), 86400.0, 2.0);
  Clock::Set(At(2030, 1, 1));
  Clock::UseSystemClock();
  EXPECT_FALSE(Clock::IsFixed());
  EXPECT_LE(std::abs(Clock::Now().SecondsSince(Clock::SystemNow())), 2);
}

}  // namespace
