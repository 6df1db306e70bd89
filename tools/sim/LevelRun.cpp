/*
 * Runs one launch of the game frame by frame and reports what happened in terms the solver can act
 * on. Start launches the session and hooks callbacks onto the game manager; these only set flags,
 * which Step turns into one Event per frame. Play and StepUntilDue are loops over Step, so Start
 * must have succeeded before any of them is called. The completed and failed flags stay set once
 * raised, while the stop flags last one frame.
 */
#include "tools/sim/LevelRun.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/GameManager.h"
#include "tools/sim/GameHooks.h"

namespace sim {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kStallSeconds = 30.0;  // a press that reaches no stop and no end in this long
}  // namespace

// The callbacks capture this, so they must be gone before the object is. The body runs before
// session_ is destroyed; gm_ gives null when Start never got as far as setting it.
LevelRun::~LevelRun() {
  if (GameManager* gm = gm_.Get()) {
    for (auto* e : {&gm->OnLevelCompleted, &gm->OnLevelFailed, &gm->OnHidePointReached}) e->RemoveOwner(this);
    gm->OnDualNodeReached.RemoveOwner(this);
    gm->OnAttackAreaReached.RemoveOwner(this);
  }
}

bool LevelRun::Start(const SessionSettings& settings, std::vector<InputAction> script, bool inMemory, std::string& error) {
  session_ = std::make_unique<GameSession>(settings);
  session_->onCall = CallGameOperation;
  if (inMemory) {
    // The store handed in is dropped and replaced by one in memory.
    session_->wrapStore = [](std::unique_ptr<engine::KeyValueStore>) -> std::unique_ptr<engine::KeyValueStore> {
      return std::make_unique<engine::MemoryKeyValueStore>();
    };
  }
  if (!session_->Start(error)) return false;
  // Every try would repeat the same notes of the launch (the scene turns logging on as it loads).
  engine::Log::SetEnabled(false);
  InputScript input;
  // The actions go in as given: the sort by time belongs to InputScript::Parse and is not repeated
  // here.
  input.actions = std::move(script);
  session_->SetInput(std::move(input));
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    error = "the scene has no game manager";
    return false;
  }
  gm_ = engine::Ref<GameManager>(gm);
  gm->OnLevelCompleted.AddCallback<LevelRun>(this, [this](int) { completed_ = true; });
  gm->OnLevelFailed.AddCallback<LevelRun>(this, [this](int) { failed_ = true; });
  gm->OnHidePointReached.AddCallback<LevelRun>(this, [this](int) { node_ = true; });
  gm->OnDualNodeReached.AddCallback<LevelRun>(this, [this](ModuleModifier*, NodePosition*, NodePosition*) { fork_ = true; });
  gm->OnAttackAreaReached.AddCallback<LevelRun>(this, [this](ModuleModifier*) { attack_ = true; });
  return true;
}

double LevelRun::time() const { return engine::Time::time(); }

LevelRun::Event LevelRun::Step() {
  fork_ = attack_ = node_ = false;
  session_->Step(kFrameSeconds);
  ++frames_;
  // The frame that completes the level is left out of the margin; one that fails it is still
  // measured.
  if (measure_ && !completed_) distanceMargin.Measure(time());
  if (completed_) return Event::Completed;
  if (failed_) return Event::Failed;
  if (fork_ || attack_ || node_) {
    // Several stops can be raised in one frame: a fork wins over an attack point, and that over a
    // node. stopKind_ keeps its value until the next stop, so read it right after Event::Stop.
    stopKind_ = fork_ ? Stop::Kind::Fork : attack_ ? Stop::Kind::Attack : Stop::Kind::Node;
    return Event::Stop;
  }
  return Event::None;
}

Outcome LevelRun::Play(double lastPress, bool toTheEnd) {
  Outcome out;
  out.end = Outcome::End::Stalled;
  // With lastPress at 10 the loop gives up at 40 s of game time, leaving End::Stalled and a time
  // of 0.
  while (time() < lastPress + kStallSeconds) {
    const Event event = Step();
    const double now = time();
    if (event == Event::Completed || event == Event::Failed) {
      out.end = event == Event::Completed ? Outcome::End::Completed : Outcome::End::Failed;
      out.time = now;
      break;
    }
    // A stop at or before lastPress belongs to the earlier part of the script, so it is passed
    // over.
    if (event == Event::Stop && now > lastPress && !toTheEnd) {
      out.end = Outcome::End::Reached;
      out.time = now;
      out.reached = {stopKind_, now};
      break;
    }
  }
  return out;
}

LevelRun::Event LevelRun::StepUntilDue(double due) {
  // Stops are stepped past here. When `due` is not ahead of the current time no frame is run and
  // the result is None.
  while (time() < due) {
    const Event event = Step();
    if (event == Event::Completed || event == Event::Failed) return event;
  }
  return Event::None;
}

}  // namespace sim
