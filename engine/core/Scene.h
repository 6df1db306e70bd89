#pragma once
// The one scene: owns its root objects in order. Searches walk the roots in order and each
// tree depth-first in child order ("hierarchy order").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  GameObject* Find(const std::string& nameOrPath) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

 private:
  friend class GameObject;
  friend class Runtime;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine
