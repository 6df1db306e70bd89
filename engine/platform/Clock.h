#pragma once
// The local date and time the game sees. Normally the device's clock; tests and the
// simulator's --now stand it at a chosen moment and move it by hand, so day-based rules can
// be checked at any day and hour.
#include "engine/platform/DateTime.h"

namespace engine {

class Clock {
 public:
  // The current local date-time: the fixed one when set, else the OS local time plus any
  // Advance() made since.
  static DateTime Now();
  // Stands the clock at `moment` until it is advanced, set again or released.
  static void Set(DateTime moment);
  // Moves the clock on (or back, for negative seconds); applies to a fixed and a real clock alike.
  static void Advance(double seconds);
  // Back to the device's clock, with no offset.
  static void UseSystemClock();
  static bool IsFixed();

  // The OS local time, whatever the clock is set to.
  static DateTime SystemNow();
};

}  // namespace engine
