/*
 * Switches a behaviour on and off and passes its coroutine calls to the runtime. SetEnabled shares
 * enabledCalled_ with GameObject's activation code, which keeps OnEnable and OnDisable paired
 * whichever side acts.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Only the flag changes here; GameObject::RefreshActivation delivers OnEnable once the object
  // becomes active.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  if (value) Runtime::Current().Relist(this);
  // Before Awake, OnEnable is left to the code that calls Awake, keeping their order.
  if (!awoken_) return;
  if (value && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
    if (!started_) Runtime::Current().QueueStart(this);
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Behaviour::ResumeUpdates() {
  if (!(pausedPhases_ & kIdleUpdate)) return;
  pausedPhases_ &= uint8_t(~kIdleUpdate);
  if (enabled_ && gameObject() && gameObject()->activeInHierarchy()) Runtime::Current().Relist(this);
}

int Behaviour::StartCoroutine(Coroutine coroutine) { return Runtime::Current().StartCoroutine(this, std::move(coroutine)); }
void Behaviour::StopCoroutine(int id) { Runtime::Current().StopCoroutine(this, id); }
void Behaviour::StopAllCoroutines() { Runtime::Current().StopCoroutines(this); }

}  // namespace engine
