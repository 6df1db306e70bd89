#pragma once
// Timed input for headless and scripted runs: one action a line, game time in seconds first,
// '#' starts a comment.
//   <s> down [DEFAULT|LEFT|RIGHT|<x> <y>]   press the primary pointer (DEFAULT: screen centre)
//   <s> up                                 release it
//   <s> click <object path>                press and release on a named UI object
//   <s> call <operation> [argument]        call one of the game manager's operations
//   <s> ui                                 write the active UI objects to the trace
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct InputAction {
  enum class Kind { Down, Up, Click, Call, Ui };
  enum class Point { Default, Left, Right, Explicit };
  double time = 0;
  Kind kind = Kind::Down;
  Point point = Point::Default;
  float x = 0, y = 0;        // Explicit points, in screen pixels from the top left
  std::string target;        // Click: object path; Call: operation
  std::string argument;      // Call: e.g. MISSED for "GameOver MISSED"
  int line = 0;
};

struct InputScript {
  std::vector<InputAction> actions;  // sorted by time, stable for equal times

  // Parses a script; on the first malformed line returns nullopt and sets `error` to
  // "<source>:<line>: <what is wrong>".
  static std::optional<InputScript> Parse(const std::string& text, const std::string& source, std::string& error);
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
};

}  // namespace sim
