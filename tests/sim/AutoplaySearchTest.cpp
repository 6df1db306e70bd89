/*
 * Feeds hand-made search results to InComfortOrder and compares the ranking it returns with an
 * expected order. Each table row holds candidates in the order they were tried and the ranking as
 * one string, so a candidate that was left out shows up as a missing entry and a wrong order as a
 * swapped one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/AutoplaySearch.h"

using namespace sim;

namespace {
using Side = InputAction::Point;
using End = Outcome::End;

Candidate Tried(double wait, float margin, End end = End::Reached, Side side = Side::Default) {
  return {{wait, side}, end, {Stop::Kind::Node, 10.0 + wait}, margin};
}

// Writes a side letter, if any, then the wait and a space. std::to_string gives six decimals, so
// the first four characters of 0.250000 leave "0.25"; this fits waits below 10.
std::string Order(const std::vector<Candidate>& ranked) {
  std::string text;
  for (const Candidate& c : ranked)
    text += (c.choice.side == Side::Left ? "L" : c.choice.side == Side::Right ? "R" : "") + std::to_string(c.choice.wait).substr(0, 4) + " ";
  return text;
}
}  // namespace

TEST(AutoplaySearch, FollowsTheMiddleOfAWorkingWindowFirstAndLeavesOutWhatWasCaught) {
  struct Case {
    const char* what;
    std::vector<Candidate> tried;
    std::string order;
  } cases[] = {
      {"the middle of the window beats its edges, which go by their own margin",
       {Tried(0, 0, End::Failed), Tried(0.25, 0.8f), Tried(0.5, 0.9f), Tried(0.75, 0.7f), Tried(1.0, 0, End::Failed)},
       "0.50 0.25 0.75 "},
      {"past the comfortable margin the shortest wait goes first; an untried neighbour counts as caught",
       {Tried(0, 3.0f), Tried(0.25, 5.0f), Tried(0.5, 2.0f)}, "0.00 0.25 0.50 "},
      {"a clear counts as coming through, and the first wait has no neighbour before it",
       {Tried(0, 0.6f, End::Completed), Tried(0.25, 0.6f), Tried(0.5, 0, End::Stalled)}, "0.00 0.25 "},
      {"margins within one grain are equal: the shorter wait keeps its place",
       {Tried(0, 0.51f), Tried(0.25, 0.52f), Tried(0.5, 0.54f), Tried(0.75, 0.53f), Tried(1.0, 0.52f)}, "0.00 0.25 0.50 0.75 1.00 "},
      {"each side of a fork is a window of its own",
       {Tried(0, 1.0f, End::Reached, Side::Left), Tried(0, 1.0f, End::Reached, Side::Right),
        Tried(0.25, 0, End::Failed, Side::Left), Tried(0.25, 1.0f, End::Reached, Side::Right)},
       "R0.00 L0.00 R0.25 "},
  };
  // The row's description is printed on failure, since the rows share this one assertion.
  for (const Case& c : cases) EXPECT_EQ(Order(InComfortOrder(c.tried)), c.order) << c.what;
}
