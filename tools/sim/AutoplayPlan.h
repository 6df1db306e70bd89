#pragma once
// What the solver has decided so far for one level: the stops the character reached and the
// choice made at each, and the input script that plays them.
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/InputScript.h"

namespace sim {

constexpr double kAutoplayTapGap = 0.1;  // lift before a fork choice or a tap

// Where the character waits for the next input: the level's start, a node it reached holding
// (or waiting), a fork, an attack point.
struct Stop {
  enum class Kind { Start, Node, Fork, Attack };
  Kind kind = Kind::Start;
  double time = 0;  // game time of the frame it was reached
};

// What is done at a stop: wait this long, then press (or tap); at a fork, the side pressed.
struct Choice {
  double wait = 0;
  InputAction::Point side = InputAction::Point::Default;
};

struct Plan {
  int level = 1;
  double startTime = 1.0;
  std::vector<Stop> stops;
  std::vector<Choice> choices;  // one for each stop decided so far

  // The game time of the press that leaves stop i.
  double PressTime(size_t i) const;
  // The script lines of choice i: the lift on reaching its stop and the press that leaves it.
  // A node left without waiting is walked through with the finger still down: neither.
  std::optional<std::string> LiftLine(size_t i) const;
  std::optional<std::string> PressLine(size_t i) const;
  // The lines that bring the game to the level before its start.
  std::string LevelLines() const;
  std::string Script() const;
};

// The actions of script lines written by the solver itself (they are always well formed).
std::vector<InputAction> ActionsOf(const std::string& lines);

}  // namespace sim
