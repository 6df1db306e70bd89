#pragma once
// One run of a level for the solver: a fresh launch of the session with the game manager's
// events it watches, stepped a frame at a time; optionally it keeps the closest a cone came to
// seeing the character.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tools/sim/AutoplayPlan.h"
#include "tools/sim/ClosestCone.h"
#include "tools/sim/GameSession.h"

class GameManager;

namespace sim {

// How a run (or the part of it after a press) ended.
struct Outcome {
  enum class End { Completed, Failed, Stalled, Reached, Broken };
  End end = End::Broken;
  double time = 0;  // game time of the end (or of the stop reached)
  Stop reached;
  std::string error;
};

class LevelRun {
 public:
  enum class Event { None, Completed, Failed, Stop };

  LevelRun() = default;
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // Launches the game with the actions of `script`. `inMemory` keeps the store in memory instead of its file,
  // so that copies of the process never share a database file. False with `error` set.
  bool Start(const SessionSettings& settings, std::vector<InputAction> script, bool inMemory, std::string& error);
  // One frame. Stop: the character reached a node, a fork or an attack point (stopKind()).
  Event Step();
  // Steps until the level ends or, after game time `lastPress`, reaches a stop (`toTheEnd`:
  // goes on past stops); a press that leads nowhere for 30 s stalls.
  Outcome Play(double lastPress, bool toTheEnd);
  // Steps while the next frame would not yet apply an action due at `time`; what ended the
  // level meanwhile, or None.
  Event StepUntilDue(double time);

  double time() const;
  Stop::Kind stopKind() const { return stopKind_; }
  GameSession& session() { return *session_; }
  long frames() const { return frames_; }

  // Keeps the closest a cone came to the character from now on.
  void MeasureDistanceMargin() { measure_ = true; }
  ClosestCone distanceMargin;

 private:
  std::unique_ptr<GameSession> session_;
  engine::Ref<GameManager> gm_;
  bool completed_ = false, failed_ = false, fork_ = false, attack_ = false, node_ = false;
  Stop::Kind stopKind_ = Stop::Kind::Node;
  bool measure_ = false;
  long frames_ = 0;
};

}  // namespace sim
