#pragma once
// Plays an authored sequence (an end scene): a list of timed steps, each switching an object on or
// off and optionally sending an animator trigger on it, plus timed callbacks added by code.
//  - Play() starts from the beginning (also when already playing); steps at time 0 run at once.
//  - The sequence advances with game time (or real time with useUnscaledTime) each frame; a step
//    runs in the frame its time is reached; at equal times steps run in the order given, then callbacks.
//  - At its duration it stops (or starts over with loop); duration 0 means "until the last step".
//  - Stop() ends it where it is, rewinds to 0 and leaves what the steps did as it is.
//  - A step or callback may stop or restart the sequence; the steps after it then do not run.
// Data: {"type": "SequencePlayer", "duration": 3, "steps": [{"time": 0.5, "target": {"ref": "Hero"},
//        "active": true, "trigger": "Cheer"}]}.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

struct SequenceStep {
  using TiptoeReflected = SequenceStep;
  float time = 0;
  Ref<GameObject> target;
  bool active = true;   // what the target is switched to
  std::string trigger;  // an Animator trigger sent on the target after switching, "" for none
};

class SequencePlayer : public Behaviour {
 public:
  float duration = 0;
  bool playOnAwake = false;
  bool loop = false;
  bool useUnscaledTime = false;
  std::vector<SequenceStep> steps;

  // Runs `callback` each time the sequence passes `time`.
  void AddCallback(float time, std::function<void()> callback);
  void ClearCallbacks();

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds since the start of the current pass.
  double time() const { return time_; }
  // The authored duration, or the time of the last step or callback when that is 0.
  double Duration() const;

  // Raised when the sequence ends by itself or is stopped.
  Event<> stopped;

  void OnEnable() override;
  void Update() override;

 private:
  struct Cue {
    double time;
    int step;      // index into steps, or -1 for a callback
    int callback;  // index into callbacks_
  };
  void BuildCues();
  // Runs the cues up to `until`; false when a cue stopped or restarted the sequence meanwhile.
  bool RunCues(double until);
  void RunCue(const Cue& cue);
  void End();

  std::vector<std::pair<float, std::function<void()>>> callbacks_;
  std::vector<Cue> cues_;
  size_t nextCue_ = 0;
  double time_ = 0;
  bool playing_ = false;
  unsigned pass_ = 0;  // changes with every Play and Stop, so a running pass sees it was replaced
};

}  // namespace engine
