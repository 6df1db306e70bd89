#include "tools/sim/AutoplaySearch.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/platform/WebRequests.h"
#include "tools/sim/ForkedCopy.h"
#include "tools/sim/LevelRun.h"

namespace sim {

namespace {
constexpr double kWaitStep = 0.25;
constexpr double kLongestWait = 8.0;

// The choices tried at a stop, in order: the shortest waits first, both sides of a fork at each.
std::vector<Choice> ChoicesAt(const Stop& stop) {
  std::vector<Choice> choices;
  for (double wait = 0; wait <= kLongestWait + 1e-9; wait += kWaitStep) {
    if (stop.kind == Stop::Kind::Fork) {
      choices.push_back({wait, InputAction::Point::Left});
      choices.push_back({wait, InputAction::Point::Right});
    } else {
      choices.push_back({wait, InputAction::Point::Default});
    }
  }
  return choices;
}

void Cut(Plan& plan, size_t k) {
  plan.choices.resize(k);
  plan.stops.resize(k + 1);
}

// What a copy of the search sends back: its result, its effort and the plan from its stop on.
// Times travel as hexadecimal floating point, exactly.
std::string Answer(AutoplaySearch::Result result, const SearchEffort& effort, const Plan& plan, size_t k, const std::string& error) {
  std::string text;
  char line[128];
  std::snprintf(line, sizeof line, "%d %d %ld\n", int(result), effort.tries, effort.frames);
  text += line;
  for (size_t i = k; i < plan.choices.size(); ++i) {
    std::snprintf(line, sizeof line, "choice %a %d\n", plan.choices[i].wait, int(plan.choices[i].side));
    text += line;
  }
  for (size_t i = k + 1; i < plan.stops.size(); ++i) {
    std::snprintf(line, sizeof line, "stop %d %a\n", int(plan.stops[i].kind), plan.stops[i].time);
    text += line;
  }
  if (!error.empty()) text += "error " + error + "\n";
  return text;
}

AutoplaySearch::Result ReadAnswer(const std::string& text, SearchEffort& effort, Plan& plan, size_t k, std::string& error) {
  std::istringstream in(text);
  int result = int(AutoplaySearch::Result::Broken), tries = 0;
  long frames = 0;
  if (!(in >> result >> tries >> frames)) {
    error = "a copy of the search answered nothing readable";
    return AutoplaySearch::Result::Broken;
  }
  effort.tries += tries;
  effort.frames += frames;
  Cut(plan, k);
  for (std::string word; in >> word;) {
    if (word == "choice") {
      std::string wait;
      int side = 0;
      in >> wait >> side;
      plan.choices.push_back({std::strtod(wait.c_str(), nullptr), InputAction::Point(side)});
    } else if (word == "stop") {
      std::string time;
      int kind = 0;
      in >> kind >> time;
      plan.stops.push_back({Stop::Kind(kind), std::strtod(time.c_str(), nullptr)});
    } else if (word == "error") {
      std::getline(in >> std::ws, error);
    }
  }
  return AutoplaySearch::Result(result);
}

// A copy of the process would lose a web transfer's worker thread, and with it the transfer.
bool CanCopy(LevelRun& run, std::string& error) {
  const auto* web = run.session().runtime().Module<engine::WebRequests>();
  if (web && web->WorkerCount() > 0) {
    error = "a web transfer is running (outside services with addresses): search with --search-from launch";
    return false;
  }
  return true;
}
}  // namespace

AutoplaySearch::AutoplaySearch(SessionSettings settings, bool fromSavedStates, double budgetCpuSeconds)
    : settings_(std::move(settings)), fromSavedStates_(fromSavedStates), budget_(budgetCpuSeconds), started_(ForkedCopy::CpuSeconds()) {}

bool AutoplaySearch::OutOfTime() const { return ForkedCopy::CpuSeconds() - started_ > budget_; }

AutoplaySearch::Result AutoplaySearch::Solve(Plan& plan) {
  if (!fromSavedStates_) return SolveFromLaunches(plan);
  LevelRun run;
  if (!run.Start(settings_, ActionsOf(plan.LevelLines()), true, error)) return Result::Broken;
  return SolveFromSavedStates(run, plan);
}

AutoplaySearch::Result AutoplaySearch::SolveFromLaunches(Plan& plan) {
  const size_t k = plan.choices.size();
  for (const Choice& choice : ChoicesAt(plan.stops[k])) {
    if (OutOfTime()) return Result::OutOfTime;
    Cut(plan, k);
    plan.choices.push_back(choice);
    Outcome out;
    {
      LevelRun run;  // one session at a time: it ends before the next stop's tries
      ++effort.tries;
      if (!run.Start(settings_, ActionsOf(plan.Script()), false, error)) return Result::Broken;
      out = run.Play(plan.PressTime(k), false);
      effort.frames += run.frames();
    }
    if (out.end == Outcome::End::Completed) return Result::Solved;
    // Caught before this press: a longer wait here is caught the same way.
    if (out.end == Outcome::End::Failed && out.time <= plan.PressTime(k)) break;
    if (out.end == Outcome::End::Reached) {
      plan.stops.push_back(out.reached);
      const Result deeper = SolveFromLaunches(plan);
      if (deeper != Result::Exhausted) return deeper;
    }
  }
  Cut(plan, k);
  return Result::Exhausted;
}

// `run` stands on stop k. It waits there itself; each press is tried in a copy of the process,
// which follows the stops after it in copies of its own.
AutoplaySearch::Result AutoplaySearch::SolveFromSavedStates(LevelRun& run, Plan& plan) {
  const size_t k = plan.choices.size();
  bool lifted = false;
  for (const Choice& choice : ChoicesAt(plan.stops[k])) {
    if (OutOfTime()) return Result::OutOfTime;
    Cut(plan, k);
    plan.choices.push_back(choice);
    if (const auto lift = plan.LiftLine(k); lift && !lifted) {
      run.session().ReplacePendingInput(ActionsOf(*lift));
      lifted = true;
    }
    const auto press = plan.PressLine(k);
    const std::vector<InputAction> pressed = press ? ActionsOf(*press) : std::vector<InputAction>{};
    const long before = run.frames();
    const LevelRun::Event waited = pressed.empty() ? LevelRun::Event::None : run.StepUntilDue(pressed.front().time);
    effort.frames += run.frames() - before;
    if (waited == LevelRun::Event::Completed) return Result::Solved;
    // Caught while waiting: a longer wait here is caught the same way.
    if (waited == LevelRun::Event::Failed) break;
    if (!CanCopy(run, error)) return Result::Broken;

    std::string answer;
    const bool answered = ForkedCopy::Run([&] {
      effort = {};
      ++effort.tries;
      std::vector<InputAction> pending(run.session().pendingInput().begin(), run.session().pendingInput().end());
      pending.insert(pending.end(), pressed.begin(), pressed.end());
      run.session().ReplacePendingInput(std::move(pending));
      const long start = run.frames();
      const Outcome out = run.Play(plan.PressTime(k), false);
      effort.frames += run.frames() - start;
      Result result = out.end == Outcome::End::Completed ? Result::Solved : Result::Exhausted;
      if (out.end == Outcome::End::Reached) {
        plan.stops.push_back(out.reached);
        result = SolveFromSavedStates(run, plan);
      }
      return Answer(result, effort, plan, k, error);
    }, answer, error);
    if (!answered) return Result::Broken;
    const Result result = ReadAnswer(answer, effort, plan, k, error);
    if (result != Result::Exhausted) return result;
  }
  Cut(plan, k);
  return Result::Exhausted;
}

}  // namespace sim
