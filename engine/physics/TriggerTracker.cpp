#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void TriggerTracker::BeginStep() {
  previous_.swap(current_);
  current_.clear();
}

void TriggerTracker::Add(Collider& a, uint64_t registrationA, Collider& b, uint64_t registrationB) {
  Pair p{Ref<Collider>(&a), Ref<Collider>(&b), registrationA, registrationB};
  if (p.kb < p.ka) {
    std::swap(p.a, p.b);
    std::swap(p.ka, p.kb);
  }
  current_.push_back(p);
}

void TriggerTracker::Clear() {
  previous_.clear();
  current_.clear();
}

void TriggerTracker::Dispatch(const std::function<bool(const Collider&, uint64_t)>& isLive) {
  std::sort(current_.begin(), current_.end());
  // Exits: pairs of the last step missing now, between colliders that are both still on.
  exits_.clear();
  // Room for every pair of the last step leaving, so the first exit of a run does not allocate.
  exits_.reserve(previous_.size());
  size_t j = 0;
  for (const Pair& old : previous_) {
    while (j < current_.size() && current_[j] < old) ++j;
    if (j < current_.size() && current_[j].SameAs(old)) continue;
    Collider* a = old.a.Get();
    Collider* b = old.b.Get();
    if (a && b && isLive(*a, old.ka) && isLive(*b, old.kb)) exits_.push_back(old);
  }
  for (const Pair& p : exits_) Deliver(p, Phase::Exit);
  // Enters and stays. The callbacks may change the world but not these lists.
  size_t k = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    const Pair p = current_[i];
    while (k < previous_.size() && previous_[k] < p) ++k;
    const bool wasInside = k < previous_.size() && previous_[k].SameAs(p);
    Deliver(p, wasInside ? Phase::Stay : Phase::Enter);
  }
}

void TriggerTracker::Deliver(const Pair& pair, Phase phase) {
  Collider* a = pair.a.Get();
  Collider* b = pair.b.Get();
  if (!a || !b) return;
  Notify(*a, *b, phase);
  Notify(*b, *a, phase);
}

void TriggerTracker::Notify(Collider& self, Collider& other, Phase phase) {
  GameObject* object = self.gameObject();
  Rigidbody* body = self.attachedRigidbody();
  GameObject* bodyObject = body ? body->gameObject() : nullptr;
  NotifyObject(*object, other, phase);
  if (bodyObject && bodyObject != object) NotifyObject(*bodyObject, other, phase);
}

void TriggerTracker::NotifyObject(GameObject& object, Collider& other, Phase phase) {
  // Components added by a callback wait for the next step; destruction is deferred, so the ones
  // counted here stay valid.
  const size_t count = object.components().size();
  for (size_t i = 0; i < count && i < object.components().size(); ++i) {
    auto* behaviour = AsBehaviour(object.components()[i].get());
    if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
    switch (phase) {
      case Phase::Enter: behaviour->OnTriggerEnter(other); break;
      case Phase::Stay: behaviour->OnTriggerStay(other); break;
      case Phase::Exit: behaviour->OnTriggerExit(other); break;
    }
  }
}

}  // namespace engine
