#pragma once
// Single-instance base of the service layer (storage, analytics, ads, remote settings ...).
//  - `Instance()` finds or makes the instance: the registered one while it lives, else the first
//    one in the scene, else a new object "[Singleton] <Namespace.Type>" with a T added to it.
//  - At creation the first instance registers itself; a second one sets `m_IsDestroyed`,
//    destroys its scene object and runs none of its creation work.
//  - `DontDestroyLoad` (scene data) detaches the object to the scene root and keeps it across
//    scene loads.
//  - A destroyed instance stays registered but reads as absent, so the next lookup searches or
//    creates again.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "services/TypeName.h"

namespace QuorvaneSDKSlim {

template <class T>
class Singleton : public engine::Behaviour {
 public:
  // Set in the scene data: the instance survives scene loads.
  bool DontDestroyLoad = false;

  static T* Instance() {
    if (T* registered = s_Instance.Get()) return registered;
    if (T* found = engine::FindObjectOfType<T>()) {
      s_Instance = found;
      return found;
    }
    // Adding the component runs its creation step, which registers it.
    engine::GameObject* holder = engine::GameObject::Create("[Singleton] " + QualifiedTypeName<T>());
    T* made = holder->AddComponent<T>();
    if (!s_Instance) s_Instance = made;
    return s_Instance.Get();
  }

  void Awake() override {
    if (!s_Instance) {
      s_Instance = GetComponent<T>();
    } else if (static_cast<engine::Behaviour*>(s_Instance.Get()) != this) {
      m_IsDestroyed = true;
      engine::Destroy(gameObject());
      return;
    }
    if (DontDestroyLoad) setDontDestroyOnLoad();
    OnAwakeEvent();
  }

  void OnDestroy() final { OnDestroyEvent(); }

 protected:
  virtual void OnAwakeEvent() {}
  virtual void OnDestroyEvent() {}

  void setDontDestroyOnLoad() {
    DontDestroyLoad = true;
    if (transform()->parent()) transform()->SetParent(nullptr);
    engine::DontDestroyOnLoad(gameObject());
  }

  // Set when this component found itself a second instance and destroyed its scene object.
  bool m_IsDestroyed = false;

 private:
  static inline engine::Ref<T> s_Instance;
};

}  // namespace QuorvaneSDKSlim
