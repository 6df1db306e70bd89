/*
 * Turns the stops and choices of a plan into timed input lines, and those lines into actions.
 * Script joins the level selection with each choice's lift and press, while the single-line
 * methods let a search feed one choice at a time.
 */
#include "tools/sim/AutoplayPlan.h"

#include <cstdio>
#include <stdexcept>

namespace sim {

namespace {
std::string Line(double time, const char* what) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f %s\n", time, what);
  return line;
}

bool WalkedThrough(const Stop& stop, const Choice& choice) { return stop.kind == Stop::Kind::Node && choice.wait == 0; }
}  // namespace

// A fork reached at 12.0 s with a wait of 0.25 s is pressed at 12.35 s, a node at 12.25 s; the gap
// keeps the lift ahead of the press.
double Plan::PressTime(size_t i) const {
  const Stop& s = stops[i];
  const double wait = choices[i].wait;
  if (s.kind == Stop::Kind::Fork || s.kind == Stop::Kind::Attack) return s.time + kAutoplayTapGap + wait;
  return s.time + wait;
}

std::optional<std::string> Plan::LiftLine(size_t i) const {
  if (stops[i].kind == Stop::Kind::Start || WalkedThrough(stops[i], choices[i])) return std::nullopt;
  return Line(stops[i].time, "up");
}

std::optional<std::string> Plan::PressLine(size_t i) const {
  if (WalkedThrough(stops[i], choices[i])) return std::nullopt;
  const InputAction::Point side = choices[i].side;
  return Line(PressTime(i), side == InputAction::Point::Left ? "down LEFT" : side == InputAction::Point::Right ? "down RIGHT" : "down");
}

// Level 3 gets calls at 0.1 s and 0.2 s, level 1 none.
std::string Plan::LevelLines() const {
  std::string text;
  for (int i = 1; i < level; ++i) text += Line(0.1 * i, "call NextLevel");
  return text;
}

std::string Plan::Script() const {
  std::string text = LevelLines();
  // Runs over choices, since the last stop may still be undecided.
  for (size_t i = 0; i < choices.size(); ++i) {
    text += LiftLine(i).value_or("");
    text += PressLine(i).value_or("");
  }
  return text;
}

std::vector<InputAction> ActionsOf(const std::string& lines) {
  std::string error;
  auto script = InputScript::Parse(lines, "autoplay", error);
  if (!script) throw std::logic_error("the solver wrote a bad input line: " + error);
  return std::move(script->actions);
}

}  // namespace sim
