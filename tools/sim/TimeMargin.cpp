#include "tools/sim/TimeMargin.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/sim/ForkedCopy.h"
#include "tools/sim/LevelRun.h"

namespace sim {

namespace {
void Append(LevelRun& run, const std::optional<std::string>& line, double move = 0) {
  if (!line) return;
  std::vector<InputAction> pending(run.session().pendingInput().begin(), run.session().pendingInput().end());
  for (InputAction action : ActionsOf(*line)) {
    action.time += move;
    pending.push_back(action);
  }
  run.session().ReplacePendingInput(std::move(pending));
}

// `run` has had choice k's press (moved or not) added: plays the rest of `plan` from each stop
// as it is reached. True when the level is cleared; a stop of another kind than planned, or one
// past the plan's end, is a failure: the plan no longer fits the run.
bool PlaysOut(LevelRun& run, Plan plan, size_t k, double pressTime) {
  for (;; ++k) {
    const Outcome out = run.Play(pressTime, false);
    if (out.end == Outcome::End::Completed) return true;
    if (out.end != Outcome::End::Reached || k + 1 >= plan.choices.size() || out.reached.kind != plan.stops[k + 1].kind) return false;
    plan.stops[k + 1].time = out.reached.time;
    Append(run, plan.LiftLine(k + 1));
    Append(run, plan.PressLine(k + 1));
    pressTime = plan.PressTime(k + 1);
  }
}

// The script of the choices before k and of k's lift: what a run that moves k's press starts with.
std::string ScriptUpTo(const Plan& plan, size_t k) {
  std::string text = plan.LevelLines();
  for (size_t i = 0; i < k; ++i) text += plan.LiftLine(i).value_or("") + plan.PressLine(i).value_or("");
  return text + plan.LiftLine(k).value_or("");
}
}  // namespace

bool MeasureTimeMargin(const SessionSettings& settings, const Plan& plan, bool fromSavedStates, TimeMargin& margin,
                       SearchEffort& effort, std::string& error) {
  margin = {};
  for (size_t k = 0; k < plan.choices.size(); ++k) margin.presses += plan.PressLine(k) ? 1 : 0;
  // The moves of press k tried at step n, later before earlier.
  auto movesAt = [&](size_t k, int n) {
    std::vector<double> moves;
    const double move = n * TimeMargin::kStep;
    if (!plan.PressLine(k)) return moves;
    if (move <= TimeMargin::kReach + 1e-9) moves.push_back(move);
    if (move <= std::min(TimeMargin::kReach, plan.choices[k].wait) + 1e-9) moves.push_back(-move);
    return moves;
  };
  auto lastToMove = [&](int n) {
    size_t last = plan.choices.size();
    for (size_t k = 0; k < plan.choices.size(); ++k)
      if (!movesAt(k, n).empty()) last = k;
    return last;
  };

  // Every press one step further at a time, so that the first move that fails is the smallest.
  for (int n = 1;; ++n) {
    const size_t last = lastToMove(n);
    if (last == plan.choices.size()) return true;
    // The saved states come from the winning plan played once more from a fresh launch, kept at
    // each stop with its lift added and its press not yet.
    LevelRun base;
    if (fromSavedStates && !base.Start(settings, ActionsOf(plan.LevelLines()), true, error)) return false;
    for (size_t k = 0; k <= last; ++k) {
      if (fromSavedStates) Append(base, plan.LiftLine(k));
      const auto press = plan.PressLine(k);
      for (const double move : movesAt(k, n)) {
        ++effort.tries;
        bool cleared = false;
        if (!fromSavedStates) {
          LevelRun run;
          if (!run.Start(settings, ActionsOf(ScriptUpTo(plan, k)), false, error)) return false;
          Append(run, press, move);
          cleared = PlaysOut(run, plan, k, plan.PressTime(k) + move);
          effort.frames += run.frames();
        } else {
          std::string answer;
          const bool answered = ForkedCopy::Run([&] {
            const long before = base.frames();
            Append(base, press, move);
            const bool done = PlaysOut(base, plan, k, plan.PressTime(k) + move);
            return std::to_string(done ? 1 : 0) + " " + std::to_string(base.frames() - before);
          }, answer, error);
          if (!answered) return false;
          cleared = answer.front() == '1';
          effort.frames += std::atol(answer.c_str() + 2);
        }
        if (cleared) continue;
        margin.failingMove = move;
        margin.pressTime = plan.PressTime(k);
        margin.margin = (n - 1) * TimeMargin::kStep;
        return true;
      }
      if (!fromSavedStates || k == last) continue;
      // On to the next stop with the press as planned.
      Append(base, press);
      const long before = base.frames();
      const Outcome out = base.Play(plan.PressTime(k), false);
      effort.frames += base.frames() - before;
      if (out.end != Outcome::End::Reached) {
        error = "the winning plan did not play the same way again";
        return false;
      }
    }
  }
}

}  // namespace sim
