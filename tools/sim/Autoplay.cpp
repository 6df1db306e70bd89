#include "tools/sim/Autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/GameManager.h"
#include "player/FieldOfView.h"
#include "player/PlayerMovement.h"
#include "tools/sim/GameHooks.h"
#include "tools/sim/GameSession.h"

namespace sim {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kWaitStep = 0.25;          // the delays tried before leaving a stop
constexpr double kLongestWait = 8.0;
constexpr double kTapGap = 0.1;             // lift before a fork choice or a tap
constexpr double kStallSeconds = 30.0;      // a press that reaches no stop and no end in this long
constexpr double kBudgetCpuSeconds = 60.0;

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
  double PressTime(size_t i) const {
    const Stop& s = stops[i];
    const double wait = choices[i].wait;
    if (s.kind == Stop::Kind::Fork || s.kind == Stop::Kind::Attack) return s.time + kTapGap + wait;
    return s.time + wait;
  }

  std::string Script() const {
    std::string text;
    char line[96];
    for (int i = 1; i < level; ++i) {
      std::snprintf(line, sizeof line, "%.3f call NextLevel\n", 0.1 * i);
      text += line;
    }
    for (size_t i = 0; i < choices.size(); ++i) {
      const Stop& s = stops[i];
      const Choice& c = choices[i];
      const char* side = c.side == InputAction::Point::Left ? " LEFT" : c.side == InputAction::Point::Right ? " RIGHT" : "";
      // A node left without waiting is walked through with the finger still down.
      if (s.kind == Stop::Kind::Node && c.wait == 0) continue;
      if (s.kind != Stop::Kind::Start) {
        std::snprintf(line, sizeof line, "%.3f up\n", s.time);
        text += line;
      }
      std::snprintf(line, sizeof line, "%.3f down%s\n", PressTime(i), side);
      text += line;
    }
    return text;
  }
};

// One simulated run of a plan, from the launch.
struct Outcome {
  enum class End { Completed, Failed, Stalled, Reached, Broken };
  End end = End::Broken;
  double time = 0;  // game time of the end (or of the stop reached)
  Stop reached;
  // The closest any cone came to seeing the character while the level ran (measured on request).
  float margin = std::numeric_limits<float>::infinity();
  double marginTime = 0;
  std::string marginGuard;
  std::string error;
};

class Runner {
 public:
  explicit Runner(const SimOptions& options) {
    settings_.assetsDir = options.assetsDir;
    settings_.seed = options.seed;
    settings_.now = options.now;
    settings_.dev = options.dev;
    settings_.platform = options.platform;
    settings_.servicesFile = options.servicesFile;
    settings_.navMeshBake = options.navMeshBake;
  }

  // Runs `plan` until the level ends or, after the press that leaves its last decided stop, the
  // character reaches the next stop.
  Outcome Run(const Plan& plan, bool measureMargin) {
    ++runs;
    Outcome out;
    std::string error;
    auto script = InputScript::Parse(plan.Script(), "autoplay", error);
    if (!script) {
      out.error = error;
      return out;
    }
    GameSession session(settings_);
    session.onCall = CallGameOperation;
    if (!session.Start(out.error)) return out;
    // The tries of the search would each repeat the same notes of the launch; errors still show.
    if (!measureMargin) engine::Log::SetEnabled(false);
    session.SetInput(std::move(*script));
    GameManager* gm = GameManager::Instance();
    if (!gm) {
      out.error = "the scene has no game manager";
      return out;
    }

    bool completed = false, failed = false, fork = false, attack = false, node = false;
    gm->OnLevelCompleted.AddCallback<Runner>(this, [&](int) { completed = true; });
    gm->OnLevelFailed.AddCallback<Runner>(this, [&](int) { failed = true; });
    gm->OnHidePointReached.AddCallback<Runner>(this, [&](int) { node = true; });
    gm->OnDualNodeReached.AddCallback<Runner>(this, [&](ModuleModifier*, NodePosition*, NodePosition*) { fork = true; });
    gm->OnAttackAreaReached.AddCallback<Runner>(this, [&](ModuleModifier*) { attack = true; });

    const double lastPress = plan.choices.empty() ? plan.startTime : plan.PressTime(plan.choices.size() - 1);
    out.end = Outcome::End::Stalled;
    while (engine::Time::time() < lastPress + kStallSeconds) {
      fork = attack = node = false;
      session.Step(kFrameSeconds);
      const double now = engine::Time::time();
      if (measureMargin && gm->GameState() == GameState::GAMESTARTED && !completed) MeasureMargin(out, now);
      if (completed || failed) {
        out.end = completed ? Outcome::End::Completed : Outcome::End::Failed;
        out.time = now;
        break;
      }
      if (now > lastPress && (fork || attack || node) && !measureMargin) {
        out.end = Outcome::End::Reached;
        out.time = now;
        out.reached = {fork ? Stop::Kind::Fork : attack ? Stop::Kind::Attack : Stop::Kind::Node, now};
        break;
      }
    }
    for (auto* e : {&gm->OnLevelCompleted, &gm->OnLevelFailed, &gm->OnHidePointReached}) e->RemoveOwner(this);
    gm->OnDualNodeReached.RemoveOwner(this);
    gm->OnAttackAreaReached.RemoveOwner(this);
    return out;
  }

  int runs = 0;

 private:
  static void MeasureMargin(Outcome& out, double now) {
    const PlayerMovement* player = PlayerMovement::Instance();
    if (!player) return;
    const engine::Vector3 at = player->transform()->position();
    for (const FieldOfView* cone : engine::FindObjectsOfType<FieldOfView>(false)) {
      const float d = cone->DistanceOutOfSight(at);
      if (d < out.margin) {
        out.margin = d;
        out.marginTime = now;
        out.marginGuard = cone->gameObject()->name();
      }
    }
  }

  SessionSettings settings_;
};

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

class Search {
 public:
  Search(Runner& runner, double budget) : runner_(runner), budget_(budget) {}

  // Depth first over the stops: the first choice at a stop that reaches the next stop is
  // followed; when everything after it fails, the next choice is tried.
  bool Solve(Plan& plan) {
    const size_t k = plan.choices.size();
    for (const Choice& choice : ChoicesAt(plan.stops[k])) {
      if (OutOfTime()) return false;
      plan.choices.resize(k);
      plan.stops.resize(k + 1);
      plan.choices.push_back(choice);
      const Outcome out = runner_.Run(plan, false);
      if (out.end == Outcome::End::Broken) {
        error = out.error;
        return false;
      }
      if (out.end == Outcome::End::Completed) return true;
      // Caught before this press: a longer wait here is caught the same way.
      if (out.end == Outcome::End::Failed && out.time <= plan.PressTime(k)) break;
      if (out.end == Outcome::End::Reached) {
        plan.stops.push_back(out.reached);
        if (Solve(plan)) return true;
        if (!error.empty()) return false;
      }
    }
    plan.choices.resize(k);
    plan.stops.resize(k + 1);
    return false;
  }

  bool OutOfTime() const { return double(std::clock() - started_) / CLOCKS_PER_SEC > budget_; }
  std::string error;

 private:
  Runner& runner_;
  double budget_;
  std::clock_t started_ = std::clock();
};

const char* EndName(Outcome::End end) {
  switch (end) {
    case Outcome::End::Completed: return "cleared";
    case Outcome::End::Failed: return "caught";
    case Outcome::End::Stalled: return "stalled";
    case Outcome::End::Reached: return "unfinished";
    case Outcome::End::Broken: return "broken";
  }
  return "?";
}
}  // namespace

int RunAutoplay(const SimOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  Plan plan;
  plan.level = options.level;
  // After the splash of a player's launch, or at once in the development environment; the level
  // is chosen first.
  plan.startTime = std::max(options.dev ? 1.0 : 4.5, 0.1 * options.level + 0.5);
  plan.stops.push_back({Stop::Kind::Start, plan.startTime});

  Runner runner(options);
  Search search(runner, kBudgetCpuSeconds);
  const bool solved = search.Solve(plan);
  if (!search.error.empty()) {
    std::fprintf(stderr, "tiptoe-sim: %s\n", search.error.c_str());
    return 2;
  }
  // The winning plan once more from the launch: it must clear again, and this run measures how
  // close the cones came.
  Outcome final;
  if (solved) final = runner.Run(plan, true);
  const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const bool cleared = solved && final.end == Outcome::End::Completed;

  std::fprintf(stderr, "tiptoe-sim: autoplay level %d (seed %u): %s after %d simulated runs, %.1f s (%.1f s of CPU)\n",
               options.level, options.seed, cleared ? "cleared" : solved ? "not repeatable" : "not cleared", runner.runs, wall, cpu);
  if (!cleared) {
    if (solved) std::fprintf(stderr, "tiptoe-sim: the winning input %s when played again\n", EndName(final.end));
    return 1;
  }
  if (std::isfinite(final.margin))
    std::fprintf(stderr, "tiptoe-sim: margin %.2f m (%s at %.2f s), level cleared at %.2f s\n", final.margin,
                 final.marginGuard.c_str(), final.marginTime, final.time);
  else
    std::fprintf(stderr, "tiptoe-sim: margin: no cone in the level, cleared at %.2f s\n", final.time);

  char header[256];
  std::snprintf(header, sizeof header,
                "# Clears level %d with seed %u%s; made by tiptoe-sim --autoplay --level %d --seed %u%s.\n", options.level,
                options.seed, options.dev ? " in the development environment" : "", options.level, options.seed,
                options.dev ? " --dev" : "");
  const std::string text = header + plan.Script();
  if (options.replayOut.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::FILE* f = std::fopen(options.replayOut.c_str(), "w");
  bool written = f && std::fputs(text.c_str(), f) >= 0;
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "tiptoe-sim: cannot write the replay to %s\n", options.replayOut.c_str());
    return 2;
  }
  return 0;
}

}  // namespace sim
