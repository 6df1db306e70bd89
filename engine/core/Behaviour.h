#pragma once
// A component with per-frame calls. Lifecycle (pinned by tests/engine/LifecycleTest):
//  - Awake once, when its object is first active in the hierarchy (at Instantiate for active objects);
//  - OnEnable each time it becomes enabled and active, OnDisable when it stops being so;
//  - Start once, before the first FixedUpdate / Update / LateUpdate after its first OnEnable;
//  - Update, LateUpdate and FixedUpdate while enabled and active;
//  - OnDestroy once, at the end of the frame in which it (or its object) was destroyed, after OnDisable.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Collider;
class Coroutine;

class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults note that the phase is not overridden, so the frame skips it from then on.
  virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
  virtual void Update() { idlePhases_ |= kIdleUpdate; }
  virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

  // Runs the coroutine up to its first wait; it then resumes in the coroutine phase of the frame
  // and ends when this behaviour is destroyed or deactivated. Returns an id for StopCoroutine.
  int StartCoroutine(Coroutine coroutine);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

 protected:
  // While its Update has nothing to do, a behaviour may step out of the frame's Update calls;
  // ResumeUpdates puts it back in its place, and must come before anything gives Update work again.
  void PauseUpdates() { pausedPhases_ |= kIdleUpdate; }
  void ResumeUpdates();

 private:
  friend class GameObject;
  friend class Runtime;
  static constexpr uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4, kAllPhases = 7;
  uint8_t idlePhases_ = 0;    // per-frame calls found empty
  uint8_t pausedPhases_ = 0;  // per-frame calls left out until resumed
  uint8_t listedPhases_ = 0;  // the runtime's phase lists that hold it
  uint64_t registration_ = 0;  // its place in the phase lists' order
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyCalled_ = false;
};

// The component as a Behaviour, or null when it is not one: what dynamic_cast<Behaviour*> gives,
// at the cost of a flag test (component lists are walked for behaviours at every trigger contact).
inline Behaviour* AsBehaviour(Component* component) {
  return component && component->isBehaviour_ ? static_cast<Behaviour*>(component) : nullptr;
}
inline const Behaviour* AsBehaviour(const Component* component) {
  return component && component->isBehaviour_ ? static_cast<const Behaviour*>(component) : nullptr;
}

}  // namespace engine
