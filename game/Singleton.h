#pragma once
// Single-instance base of the game's long-lived components (game manager, UI manager, sound
// manager ...). The first instance registers itself at creation; a later one destroys its own
// scene object and stays unregistered. `Instance()` never creates anything.
//
// Subclasses that override Awake or OnDestroy call the base first. After the base Awake a
// duplicate is not the registered instance: subclasses check `IsRegisteredInstance()` and skip
// their own creation work (subscriptions, surviving scene loads), so nothing outlives it.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Marks the components of which the game keeps one; the data validator reports a second.
class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
};

template <class T>
class Singleton : public engine::Behaviour, public SingleInstance {
 public:
  // Raised when an instance registers itself.
  static inline engine::Event<> InstanceSet;

  // The registered instance, or null when there is none or its object was destroyed.
  static T* Instance() { return instance.Get(); }
  static bool InstanceExists() { return static_cast<bool>(instance); }

  void Awake() override {
    if (instance) {
      engine::Destroy(gameObject());
      return;
    }
    SetInstance(static_cast<T*>(this));
    InstanceSet.Raise();
  }

  void OnDestroy() override {
    if (instance.Get() == this) instance = nullptr;
  }

 protected:
  static void SetInstance(T* value) { instance = value; }
  bool IsRegisteredInstance() const { return instance.Get() == this; }

 private:
  static inline engine::Ref<T> instance;
};
