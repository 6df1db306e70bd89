#pragma once
// A node of the scene tree. Owns its Transform, its components and its children.
// Create objects with GameObject::Create or Instantiate; remove them with Destroy (deferred).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

class GameObject : public Object {
 public:
  // A new active object at the root of the current scene (or under `parent`), with a Transform.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  // Same, but with a transform of the given type (RectTransform for UI objects).
  static GameObject* CreateWith(std::unique_ptr<Transform> transform, const std::string& name, Transform* parent);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++layerChanges_;
  }
  // Grows with every layer change anywhere: caches of layers check it instead of every object.
  static uint64_t LayerChangeCount() { return layerChanges_; }
  // Grows whenever an object is made under a parent or moves to another: caches of what lies
  // below an object (the UI layout) check it instead of walking the tree.
  static uint64_t HierarchyChangeCount() { return hierarchyChanges_; }

  Transform* transform() const { return transform_; }
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponentInstance(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Adds a component created elsewhere (the data layer's factories); Awake and OnEnable run now
  // when the object is active and its construction is complete.
  Component* AddComponentInstance(std::unique_ptr<Component> component);

  template <class T> T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first, in child order.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its parents up to the root.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Marked objects survive LoadScene (root objects only, as a child goes with its root).
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  bool IsDestroyQueued() const { return destroyQueued_; }
  // Holds a template under construction: no lifecycle calls until it is attached.
  bool IsDetached() const { return detached_; }

  // Template construction: a detached tree gets no lifecycle calls until AttachDetached puts it
  // in the scene (under `parent`, or at the root) and activates it.
  static std::unique_ptr<GameObject> NewDetached(std::unique_ptr<Transform> transform, const std::string& name);
  void AdoptDetachedChild(std::unique_ptr<GameObject> child);
  static GameObject* AttachDetached(std::unique_ptr<GameObject> root, Transform* parent);

  // Finds an active object by name, or by an "A/B" path from a root.
  static GameObject* Find(const std::string& nameOrPath);

 private:
  friend class Transform;
  friend class Scene;
  friend class Runtime;
  friend class TemplateBuilder;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject*);
  explicit GameObject(std::string name, std::unique_ptr<Transform> transform);

  void AttachTo(GameObject* newParent, int index);  // ownership moves; -1 = last
  int SiblingIndexInScene() const;
  void MoveToSiblingIndex(int index);
  std::unique_ptr<GameObject> DetachFromParent();
  void RefreshActivation(bool parentActive);
  void RunAwakeAndEnable();
  void DeliverDisable();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline uint64_t layerChanges_ = 0;
  static inline uint64_t hierarchyChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dontDestroyOnLoad_ = false;
  bool destroyQueued_ = false;
  bool detached_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return gameObject_->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}

// Queues an object (with its subtree) or a component for removal at the end of the frame,
// or after `delaySeconds` of scaled time.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
