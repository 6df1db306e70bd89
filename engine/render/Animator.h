#pragma once
// Drives an object's animation by named triggers ("Move", "Stop" ...). The engine keeps no clip
// state machine: each trigger is delivered at once to `onTrigger` (presentation code and the app
// react to it) and kept in a record that tests and the simulator read.
//  - Triggers sent while the animator is disabled or its object inactive are ignored, as there is
//    nothing to animate.
//  - The record keeps the last kRecordSize triggers; counts per name cover the whole run. Neither
//    allocates once a trigger name has been seen, so a trigger sent every frame costs nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

struct AnimatorTriggerRecord {
  const std::string* name = nullptr;  // interned; lives as long as the animator
  int frame = 0;
  double time = 0;                    // scaled game time
};

class Animator : public Behaviour {
 public:
  static constexpr size_t kRecordSize = 256;

  void SetTrigger(const std::string& name);

  // Oldest first.
  std::vector<AnimatorTriggerRecord> FiredTriggers() const;
  int TriggerCount(const std::string& name) const;
  // The last trigger delivered, "" before the first.
  const std::string& lastTrigger() const;
  void ClearRecord();

  // Playback speed for the app's animation (1 = as authored).
  float speed = 1.0f;

  Event<const std::string&> onTrigger;

 private:
  struct Name {
    std::string text;
    int count = 0;
  };
  int Intern(const std::string& name);

  std::vector<std::unique_ptr<Name>> names_;  // stable addresses for the records
  std::array<AnimatorTriggerRecord, kRecordSize> ring_{};
  size_t next_ = 0;
  size_t size_ = 0;
};

}  // namespace engine
