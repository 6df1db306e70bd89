/*
 * Runs timed steps and callbacks against a clock that moves forward each frame. Play merges both
 * lists into one cue list sorted by time, and Update runs the cues up to the clock, wrapping or
 * ending at the duration. A cue may itself call Play or Stop, so those change pass_, and a RunCues
 * under way sees the change and gives up.
 */
#include "engine/render/SequencePlayer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/render/Animator.h"

namespace engine {

namespace {
// Frame times add up in floats: a cue at 0.3 s is reached by a clock reading 0.29999999.
constexpr double kTimeSlack = 1e-5;
}  // namespace

void SequencePlayer::AddCallback(float time, std::function<void()> callback) {
  // The new callback joins the cue list at the next Play, though Duration counts it at once.
  callbacks_.emplace_back(time, std::move(callback));
}

void SequencePlayer::ClearCallbacks() { callbacks_.clear(); }

double SequencePlayer::Duration() const {
  if (duration > 0) return duration;
  double last = 0;
  for (const SequenceStep& s : steps) last = std::max(last, double(s.time));
  for (const auto& c : callbacks_) last = std::max(last, double(c.first));
  return last;
}

void SequencePlayer::BuildCues() {
  cues_.clear();
  for (size_t i = 0; i < steps.size(); ++i) cues_.push_back({steps[i].time, int(i), -1});
  for (size_t i = 0; i < callbacks_.size(); ++i) cues_.push_back({callbacks_[i].first, -1, int(i)});
  // Steps were pushed first and the sort is stable, which is what puts steps before callbacks at
  // equal times.
  std::stable_sort(cues_.begin(), cues_.end(), [](const Cue& a, const Cue& b) { return a.time < b.time; });
  nextCue_ = 0;
}

void SequencePlayer::Play() {
  ++pass_;
  BuildCues();
  time_ = 0;
  playing_ = true;
  RunCues(0);
}

void SequencePlayer::Stop() {
  const bool was = playing_;
  ++pass_;
  playing_ = false;
  time_ = 0;
  nextCue_ = 0;
  // Raised last, after the rewind, so a listener that calls Play is not undone.
  if (was) stopped.Raise();
}

void SequencePlayer::End() {
  ++pass_;
  playing_ = false;
  stopped.Raise();
}

void SequencePlayer::RunCue(const Cue& cue) {
  if (cue.step >= 0) {
    const SequenceStep& s = steps[size_t(cue.step)];
    GameObject* target = s.target.Get();
    if (!target) return;  // the object is gone: nothing left to switch
    target->SetActive(s.active);
    if (!s.trigger.empty())
      if (auto* animator = target->GetComponent<Animator>()) animator->SetTrigger(s.trigger);
  } else if (cue.callback >= 0 && size_t(cue.callback) < callbacks_.size()) {
    // A copy: the callback may add or clear callbacks while it runs.
    auto fn = callbacks_[size_t(cue.callback)].second;
    if (fn) fn();
  }
}

bool SequencePlayer::RunCues(double until) {
  const unsigned pass = pass_;
  while (nextCue_ < cues_.size() && cues_[nextCue_].time <= until + kTimeSlack) {
    // Copied, and nextCue_ moved on first, because the cue may call Play, which rebuilds cues_ and
    // resets nextCue_.
    const Cue cue = cues_[nextCue_++];
    RunCue(cue);
    if (pass_ != pass) return false;
  }
  return true;
}

void SequencePlayer::OnEnable() {
  if (playOnAwake && !playing_) Play();
}

void SequencePlayer::Update() {
  if (!playing_) return;
  time_ += useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  const double length = Duration();
  // Loop is ignored here, since passes of no length would never use up time_.
  if (length <= 0) {  // every cue ran at Play
    End();
    return;
  }
  // A long frame may pass the end of several loops; each pass runs its remaining cues first.
  for (int passes = 0; time_ + kTimeSlack >= length && passes < 64; ++passes) {
    if (!RunCues(length)) return;
    if (!loop) {
      End();
      return;
    }
    // With length 2 and time_ 4.5, two passes leave 0.5. The slack can let a pass end with time_
    // just short of length, hence the floor at 0.
    time_ = std::max(time_ - length, 0.0);
    nextCue_ = 0;
    if (!RunCues(0)) return;
  }
  RunCues(time_);
}

TIPTOE_STRUCT(SequenceStep) {
  type.Field("time", &SequenceStep::time);
  type.Field("target", &SequenceStep::target);
  type.Field("active", &SequenceStep::active);
  type.Field("trigger", &SequenceStep::trigger);
}

TIPTOE_COMPONENT(SequencePlayer, Behaviour) {
  type.Field("duration", &SequencePlayer::duration);
  type.Field("playOnAwake", &SequencePlayer::playOnAwake);
  type.Field("loop", &SequencePlayer::loop);
  type.Field("useUnscaledTime", &SequencePlayer::useUnscaledTime);
  type.Field("steps", &SequencePlayer::steps);
}

}  // namespace engine
