#pragma once
// Turns each fixed step's set of overlapping trigger pairs into OnTriggerEnter / Stay / Exit calls
// by comparing it with the previous step's set. Each side is known by its collider and by the
// number of its registration, so a collider switched off and on again starts afresh, and one
// destroyed in between is simply gone.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class TriggerTracker {
 public:
  // Starts collecting the overlaps of a new step.
  void BeginStep();
  // An overlap found this step (each pair once, in either order), with each collider's
  // registration number.
  void Add(Collider& a, uint64_t registrationA, Collider& b, uint64_t registrationB);
  // Calls the behaviours: first the exits of pairs that parted while both colliders are still
  // registered as they were (`isLive`), then enters and stays in the order of registration. Pairs
  // that ended because a side was switched off are dropped without a call.
  void Dispatch(const std::function<bool(const Collider&, uint64_t registration)>& isLive);
  size_t PairCount() const { return current_.size(); }
  void Clear();

 private:
  struct Pair {
    Ref<Collider> a, b;
    uint64_t ka = 0, kb = 0;
    bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    bool SameAs(const Pair& o) const { return ka == o.ka && kb == o.kb; }
  };
  enum class Phase { Enter, Stay, Exit };
  static void Notify(Collider& self, Collider& other, Phase phase);
  static void NotifyObject(GameObject& object, Collider& other, Phase phase);
  void Deliver(const Pair& pair, Phase phase);

  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Pair> exits_;
};

}  // namespace engine
