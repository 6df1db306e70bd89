#pragma once
// Strict numbers for command lines, shared by the simulator and the desktop program: the whole
// text must be the number, in plain decimal (no exponent, sign of plus, spaces or hex).
#include <string>

namespace sim {

// A whole number within [min, max].
bool ParseWhole(const std::string& text, long long min, long long max, long long& out);
// Seconds as a plain decimal such as 2 or 0.25, finite and 0 or more.
bool ParseSeconds(const std::string& text, double& out);

}  // namespace sim
