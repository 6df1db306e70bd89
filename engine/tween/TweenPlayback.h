#pragma once
// Internal: moving one record to a point of its timeline. Handles delays, loops, start values,
// the value at a time, sequences (children and callbacks in time order) and the callbacks of the
// record itself. Every callback may kill anything; the code re-checks after each one.
#include <cstdint>

namespace engine {

class Object;
class TweenManager;
struct TweenRecord;

class TweenPlayback {
 public:
  // Moves record `slot` to `elapsed` seconds since it was created (delay included). `target` is
  // its live target object (null for a record without one), as TweenManager::Resolve gave it.
  static void Evaluate(TweenManager& m, uint32_t slot, double elapsed, Object* target);
  // What Evaluate does to a started record without callbacks, other than a sequence, whose value
  // another record overwrites at once: only its clock moves (and it may finish).
  static void MoveClock(TweenRecord& r, double elapsed);

 private:
  static void Startup(TweenRecord& r, Object* target);
  static void Apply(TweenRecord& r, Object* target, int loop, double progress);
  static void StepSequence(TweenManager& m, uint32_t slot, double target);
  static void Rewind(TweenManager& m, uint32_t slot);
};

}  // namespace engine
