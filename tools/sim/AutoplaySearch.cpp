#include "tools/sim/AutoplaySearch.h"

#include <algorithm>
#include <cmath>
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

// The cones' distance margin past which a choice counts as comfortable: among comfortable
// choices the shortest wait is taken, so replays do not idle for a few centimetres more.
constexpr float kComfortable = 1.5f;
constexpr float kMarginGrain = 0.05f;

float RankOf(float margin) { return std::floor(std::min(margin, kComfortable) / kMarginGrain); }

bool CameThrough(const Candidate& c) { return c.end == Outcome::End::Completed || c.end == Outcome::End::Reached; }

// The margin of the same side pressed one step sooner or later: 0 if that was caught or never tried.
float NeighbourMargin(const std::vector<Candidate>& tried, const Candidate& c, double wait) {
  for (const Candidate& other : tried)
    if (other.choice.side == c.choice.side && std::fabs(other.choice.wait - wait) < 1e-6) return CameThrough(other) ? other.margin : 0;
  return 0;
}
}  // namespace

std::vector<Candidate> InComfortOrder(const std::vector<Candidate>& tried) {
  struct Keyed {
    Candidate c;
    float window, own;
  };
  std::vector<Keyed> keyed;
  for (const Candidate& c : tried) {
    if (!CameThrough(c)) continue;
    float window = c.margin;
    if (c.choice.wait > 1e-6) window = std::min(window, NeighbourMargin(tried, c, c.choice.wait - kWaitStep));
    if (c.choice.wait + kWaitStep <= kLongestWait + 1e-6) window = std::min(window, NeighbourMargin(tried, c, c.choice.wait + kWaitStep));
    keyed.push_back({c, RankOf(window), RankOf(c.margin)});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.window != b.window ? a.window > b.window : a.own > b.own;
  });
  std::vector<Candidate> ranked;
  for (const Keyed& k : keyed) ranked.push_back(k.c);
  return ranked;
}

namespace {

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

std::string CandidatesAnswer(const std::vector<Candidate>& tried, const SearchEffort& effort) {
  std::string text;
  char line[192];
  std::snprintf(line, sizeof line, "%d %ld\n", effort.tries, effort.frames);
  text += line;
  for (const Candidate& c : tried) {
    std::snprintf(line, sizeof line, "%a %d %d %d %a %a\n", c.choice.wait, int(c.choice.side), int(c.end), int(c.reached.kind),
                  c.reached.time, double(c.margin));
    text += line;
  }
  return text;
}

std::vector<Candidate> ReadCandidates(const std::string& text, SearchEffort& effort) {
  std::istringstream in(text);
  int tries = 0;
  long frames = 0;
  in >> tries >> frames;
  effort.tries += tries;
  effort.frames += frames;
  std::vector<Candidate> tried;
  for (std::string wait, time, margin; true;) {
    int side = 0, end = 0, kind = 0;
    if (!(in >> wait >> side >> end >> kind >> time >> margin)) break;
    tried.push_back({{std::strtod(wait.c_str(), nullptr), InputAction::Point(side)}, Outcome::End(end),
                     {Stop::Kind(kind), std::strtod(time.c_str(), nullptr)}, float(std::strtod(margin.c_str(), nullptr))});
  }
  return tried;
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

// Every choice at stop k from a fresh launch, as far as the next stop. Result: Exhausted, or why not.
std::vector<Candidate> AutoplaySearch::TryFromLaunches(Plan& plan, Result& result) {
  const size_t k = plan.choices.size();
  std::vector<Candidate> tried;
  result = Result::Exhausted;
  for (const Choice& choice : ChoicesAt(plan.stops[k])) {
    if (OutOfTime()) {
      result = Result::OutOfTime;
      break;
    }
    Cut(plan, k);
    plan.choices.push_back(choice);
    Outcome out;
    float margin = 0;
    {
      LevelRun run;  // one session at a time: it ends before the next try
      ++effort.tries;
      if (!run.Start(settings_, ActionsOf(plan.Script()), false, error)) {
        result = Result::Broken;
        break;
      }
      // The margin counts from the frame after the stop was reached, as in a saved state.
      if (k > 0) run.StepUntilDue(plan.stops[k].time);
      run.MeasureDistanceMargin();
      out = run.Play(plan.PressTime(k), false);
      margin = run.distanceMargin.distance;
      effort.frames += run.frames();
    }
    tried.push_back({choice, out.end, out.reached, margin});
    if (out.end == Outcome::End::Completed && out.time <= plan.PressTime(k)) break;
    // Caught before this press: a longer wait here is caught the same way.
    if (out.end == Outcome::End::Failed && out.time <= plan.PressTime(k)) break;
  }
  Cut(plan, k);
  return tried;
}

AutoplaySearch::Result AutoplaySearch::SolveFromLaunches(Plan& plan) {
  const size_t k = plan.choices.size();
  Result tryResult = Result::Exhausted;
  const std::vector<Candidate> ranked = InComfortOrder(TryFromLaunches(plan, tryResult));
  if (tryResult == Result::Broken) return tryResult;
  for (const Candidate& c : ranked) {
    if (OutOfTime()) return Result::OutOfTime;
    Cut(plan, k);
    plan.choices.push_back(c.choice);
    if (c.end == Outcome::End::Completed) return Result::Solved;
    plan.stops.push_back(c.reached);
    const Result deeper = SolveFromLaunches(plan);
    if (deeper != Result::Exhausted) return deeper;
  }
  Cut(plan, k);
  return tryResult;
}

// Every choice at stop k from the state saved there: `run` (a copy already) waits, and each press
// goes on in a copy of its own as far as the next stop.
std::vector<Candidate> AutoplaySearch::TryFromSavedState(LevelRun& run, Plan& plan, Result& result) {
  const size_t k = plan.choices.size();
  std::vector<Candidate> tried;
  result = Result::Exhausted;
  run.distanceMargin = {};
  run.MeasureDistanceMargin();
  bool lifted = false;
  for (const Choice& choice : ChoicesAt(plan.stops[k])) {
    if (OutOfTime()) {
      result = Result::OutOfTime;
      break;
    }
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
    if (waited == LevelRun::Event::Completed) {
      tried.push_back({choice, Outcome::End::Completed, {}, run.distanceMargin.distance});
      break;
    }
    // Caught while waiting: a longer wait here is caught the same way.
    if (waited == LevelRun::Event::Failed) break;
    if (!CanCopy(run, error)) {
      result = Result::Broken;
      break;
    }
    std::string answer;
    const bool answered = ForkedCopy::Run([&] {
      std::vector<InputAction> pending(run.session().pendingInput().begin(), run.session().pendingInput().end());
      pending.insert(pending.end(), pressed.begin(), pressed.end());
      run.session().ReplacePendingInput(std::move(pending));
      const long start = run.frames();
      const Outcome out = run.Play(plan.PressTime(k), false);
      char line[160];
      std::snprintf(line, sizeof line, "%ld %d %d %a %a\n", run.frames() - start, int(out.end), int(out.reached.kind), out.reached.time,
                    double(run.distanceMargin.distance));
      return std::string(line);
    }, answer, error);
    if (!answered) {
      result = Result::Broken;
      break;
    }
    ++effort.tries;
    std::istringstream in(answer);
    long frames = 0;
    int end = int(Outcome::End::Broken), kind = 0;
    std::string time, margin;
    in >> frames >> end >> kind >> time >> margin;
    effort.frames += frames;
    tried.push_back({choice, Outcome::End(end), {Stop::Kind(kind), std::strtod(time.c_str(), nullptr)},
                     float(std::strtod(margin.c_str(), nullptr))});
  }
  Cut(plan, k);
  return tried;
}

// `run` stands on stop k. A copy of it tries every choice there; each choice that came through
// is followed, widest margin first, in a copy that waits and presses again from stop k and goes
// on with the stops after it in copies of its own.
AutoplaySearch::Result AutoplaySearch::SolveFromSavedStates(LevelRun& run, Plan& plan) {
  const size_t k = plan.choices.size();
  if (!CanCopy(run, error)) return Result::Broken;
  std::string answer;
  Result tryResult = Result::Exhausted;
  const bool scanned = ForkedCopy::Run([&] {
    effort = {};
    const std::vector<Candidate> tried = TryFromSavedState(run, plan, tryResult);
    return std::to_string(int(tryResult)) + "\n" + (tryResult == Result::Broken ? error : "") + "\n" + CandidatesAnswer(tried, effort);
  }, answer, error);
  if (!scanned) return Result::Broken;
  {
    const size_t cut = answer.find('\n'), cut2 = answer.find('\n', cut + 1);
    tryResult = Result(std::atoi(answer.substr(0, cut).c_str()));
    if (tryResult == Result::Broken) {
      error = answer.substr(cut + 1, cut2 - cut - 1);
      return tryResult;
    }
    answer = answer.substr(cut2 + 1);
  }
  const std::vector<Candidate> ranked = InComfortOrder(ReadCandidates(answer, effort));
  for (const Candidate& c : ranked) {
    if (OutOfTime()) return Result::OutOfTime;
    Cut(plan, k);
    plan.choices.push_back(c.choice);
    if (c.end == Outcome::End::Completed) return Result::Solved;
    std::string deeper;
    const bool answered = ForkedCopy::Run([&] {
      effort = {};
      if (const auto lift = plan.LiftLine(k)) run.session().ReplacePendingInput(ActionsOf(*lift));
      const auto press = plan.PressLine(k);
      const long start = run.frames();
      if (press) {
        const std::vector<InputAction> pressed = ActionsOf(*press);
        run.StepUntilDue(pressed.front().time);
        std::vector<InputAction> pending(run.session().pendingInput().begin(), run.session().pendingInput().end());
        pending.insert(pending.end(), pressed.begin(), pressed.end());
        run.session().ReplacePendingInput(std::move(pending));
      }
      const Outcome out = run.Play(plan.PressTime(k), false);
      effort.frames += run.frames() - start;
      Result result = Result::Broken;
      error = "a choice did not reach the stop it reached when it was tried";
      if (out.end == Outcome::End::Reached && out.reached.time == c.reached.time) {
        error.clear();
        plan.stops.push_back(out.reached);
        result = SolveFromSavedStates(run, plan);
      }
      return Answer(result, effort, plan, k, error);
    }, deeper, error);
    if (!answered) return Result::Broken;
    const Result result = ReadAnswer(deeper, effort, plan, k, error);
    if (result != Result::Exhausted) return result;
  }
  Cut(plan, k);
  return tryResult;
}

}  // namespace sim
