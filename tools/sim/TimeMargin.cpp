#include "tools/sim/TimeMargin.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/sim/ForkedCopy.h"
#include "tools/sim/LevelRun.h"

namespace sim {

namespace {
struct Press {
  size_t action = 0;     // its index among the winning input's actions
  double earliest = 0;   // the most it may come earlier
};

// The winning input's actions with the press at `index` and every action after it moved by `move`.
std::vector<InputAction> Moved(std::vector<InputAction> actions, size_t index, double move) {
  for (size_t i = index; i < actions.size(); ++i) actions[i].time += move;
  return actions;
}

double LastPress(const std::vector<InputAction>& actions) {
  double last = 0;
  for (const InputAction& a : actions)
    if (a.kind == InputAction::Kind::Down) last = a.time;
  return last;
}

// Where the presses stand among the actions the plan's script has, in the order it writes them.
std::vector<Press> PressesOf(const Plan& plan) {
  std::vector<Press> presses;
  size_t action = size_t(std::max(0, plan.level - 1));
  for (size_t i = 0; i < plan.choices.size(); ++i) {
    if (plan.LiftLine(i)) ++action;
    if (plan.PressLine(i)) presses.push_back({action++, plan.choices[i].wait});
  }
  return presses;
}
}  // namespace

bool MeasureTimeMargin(const SessionSettings& settings, const Plan& plan, bool fromSavedStates, TimeMargin& margin,
                       SearchEffort& effort, std::string& error) {
  const std::vector<InputAction> actions = ActionsOf(plan.Script());
  const std::vector<Press> presses = PressesOf(plan);
  margin = {};
  double smallestFailure = TimeMargin::kReach + TimeMargin::kStep;  // beyond reach: none yet

  // The run the saved states come from: the winning input from a fresh launch, stepped up to the
  // frame before each press's preceding action (the lift) is applied.
  LevelRun base;
  if (fromSavedStates && !base.Start(settings, actions, true, error)) return false;

  for (const Press& press : presses) {
    ++margin.presses;
    if (fromSavedStates && press.action > 0) {
      const long before = base.frames();
      base.StepUntilDue(actions[press.action - 1].time);
      effort.frames += base.frames() - before;
      if (base.session().pendingInput().size() < actions.size() - press.action + 1) {
        error = "the winning input ran ahead of its saved states";
        return false;
      }
    }
    auto clears = [&](double move, bool& cleared) {
      const std::vector<InputAction> moved = Moved(actions, press.action, move);
      ++effort.tries;
      if (!fromSavedStates) {
        LevelRun run;
        if (!run.Start(settings, moved, false, error)) return false;
        cleared = run.Play(LastPress(moved), true).end == Outcome::End::Completed;
        effort.frames += run.frames();
        return true;
      }
      std::string answer;
      const long before = base.frames();
      const bool answered = ForkedCopy::Run([&] {
        // The actions still to come, moved where the press and those after it are.
        const size_t pending = base.session().pendingInput().size();
        base.session().ReplacePendingInput(std::vector<InputAction>(moved.end() - long(pending), moved.end()));
        const bool done = base.Play(LastPress(moved), true).end == Outcome::End::Completed;
        return std::to_string(done ? 1 : 0) + " " + std::to_string(base.frames() - before);
      }, answer, error);
      if (!answered) return false;
      cleared = answer.front() == '1';
      effort.frames += std::atol(answer.c_str() + 2);
      return true;
    };
    // Outwards from the press in both directions, up to the smallest failing move found so far.
    for (const int direction : {+1, -1}) {
      const double reach = direction > 0 ? TimeMargin::kReach : std::min(TimeMargin::kReach, press.earliest);
      for (int n = 1;; ++n) {
        const double move = n * TimeMargin::kStep;
        if (move > reach + 1e-9 || move >= smallestFailure - 1e-9) break;
        bool cleared = false;
        if (!clears(direction * move, cleared)) return false;
        if (cleared) continue;
        smallestFailure = move;
        margin.failingMove = direction * move;
        margin.pressTime = actions[press.action].time;
        margin.margin = move - TimeMargin::kStep;
        break;
      }
    }
  }
  return true;
}

}  // namespace sim
