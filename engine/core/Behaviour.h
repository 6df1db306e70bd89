#pragma once
// A component with per-frame calls. Lifecycle (pinned by tests/engine/LifecycleTest):
//  - Awake once, when its object is first active in the hierarchy (at Instantiate for active objects);
//  - OnEnable each time it becomes enabled and active, OnDisable when it stops being so;
//  - Start once, before the first FixedUpdate / Update / LateUpdate after its first OnEnable;
//  - Update, LateUpdate and FixedUpdate while enabled and active;
//  - OnDestroy once, at the end of the frame in which it (or its object) was destroyed, after OnDisable.
#include <coroutine>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Collider;
class Coroutine;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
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

 private:
  friend class GameObject;
  friend class Runtime;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyCalled_ = false;
};

}  // namespace engine
