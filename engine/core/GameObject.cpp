/*
 * Keeps the ownership tree of objects and derives from it who is active. An object is owned by its
 * parent's children_ or by the scene's roots_, and moving it hands that unique_ptr over. Creating,
 * attaching, re-parenting and SetActive all end in RefreshActivation, which calls the behaviours
 * only when the effective state changes. The awoken_ and enabledCalled_ flags are set before their
 * callbacks, so a callback that changes activation again does not cause a second call.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
  // Taken before the pointer moves into components_. The transform also points to itself, which is
  // how Destroy recognises it.
  transform_ = transform.get();
  transform->gameObject_ = this;
  transform->transform_ = transform_;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children first, then components in reverse order, so every destructor sees its owner whole.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return CreateWith(std::make_unique<Transform>(), name, parent);
}

GameObject* GameObject::CreateWith(std::unique_ptr<Transform> transform, const std::string& name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(name, std::move(transform)));
  GameObject* raw = owned.get();
  Scene& scene = Runtime::Current().scene();
  ++hierarchyChanges_;
  if (parent) {
    parent->gameObject()->children_.push_back(std::move(owned));
    raw->parent_ = parent->gameObject();
  } else {
    scene.roots_.push_back(std::move(owned));
  }
  raw->RefreshActivation(parent ? parent->gameObject()->activeInHierarchy_ : true);
  return raw;
}

// While detached_ is set, RefreshActivation keeps the object inactive, so added behaviours are
// registered but not awoken.
std::unique_ptr<GameObject> GameObject::NewDetached(std::unique_ptr<Transform> transform, const std::string& name) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(name, std::move(transform)));
  owned->detached_ = true;
  return owned;
}

// Does not refresh activation: the child stays inactive until AttachDetached activates the root
// and the refresh walks down. Its own detached_ must be cleared here, or that walk would leave it
// inactive.
void GameObject::AdoptDetachedChild(std::unique_ptr<GameObject> child) {
  child->detached_ = false;
  child->parent_ = this;
  ++hierarchyChanges_;
  children_.push_back(std::move(child));
}

GameObject* GameObject::AttachDetached(std::unique_ptr<GameObject> root, Transform* parent) {
  GameObject* raw = root.get();
  ++hierarchyChanges_;
  if (parent) {
    raw->parent_ = parent->gameObject();
    parent->gameObject()->children_.push_back(std::move(root));
  } else {
    Runtime::Current().scene().roots_.push_back(std::move(root));
  }
  // Must come before RefreshActivation, which counts a detached object as inactive.
  raw->detached_ = false;
  raw->transform_->MarkDirty();
  raw->RefreshActivation(parent ? parent->gameObject()->activeInHierarchy_ : true);
  return raw;
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  components_.push_back(std::move(component));
  if (auto* b = AsBehaviour(raw)) {
    Runtime::Current().RegisterBehaviour(b);
    if (activeInHierarchy_) {
      b->awoken_ = true;
      b->Awake();
      // Everything is tested again because Awake may have deactivated the object, disabled the
      // behaviour, or already led to OnEnable.
      if (activeInHierarchy_ && b->enabled_ && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->OnEnable();
        if (!b->started_) Runtime::Current().QueueStart(b);
      }
    }
  }
  return raw;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // A root has no parent to ask and counts as under an active one, unless it is detached.
  RefreshActivation(parent_ ? parent_->activeInHierarchy_ : !detached_);
}

void GameObject::RefreshActivation(bool parentActive) {
  const bool nowActive = parentActive && activeSelf_ && !detached_;
  // With no change here the children cannot change either, so the whole subtree is skipped.
  if (nowActive == activeInHierarchy_) return;
  activeInHierarchy_ = nowActive;
  if (nowActive) {
    for (size_t i = 0; i < components_.size(); ++i)
      if (auto* b = AsBehaviour(components_[i].get()); b && b->enabled_) Runtime::Current().Relist(b);
    RunAwakeAndEnable();
  } else {
    DeliverDisable();
  }
  // Children may be re-parented by a callback: walk by index over the live list.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation(activeInHierarchy_);
}

void GameObject::RunAwakeAndEnable() {
  // Each behaviour gets Awake and then OnEnable before the next one's turn. The index survives a
  // callback that adds components, and the loop stops if one deactivates the object.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    auto* b = AsBehaviour(components_[i].get());
    if (!b) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
    if (activeInHierarchy_ && b->enabled_ && !b->enabledCalled_) {
      b->enabledCalled_ = true;
      b->OnEnable();
      if (!b->started_) Runtime::Current().QueueStart(b);
    }
  }
}

void GameObject::DeliverDisable() {
  for (size_t i = 0; i < components_.size(); ++i) {
    auto* b = AsBehaviour(components_[i].get());
    if (!b) continue;
    // Done for disabled behaviours too, since SetEnabled(false) leaves their coroutines running.
    Runtime::Current().StopCoroutines(b);
    if (b->enabledCalled_) {
      b->enabledCalled_ = false;
      b->OnDisable();
    }
  }
}

// The object leaves its old list first, so index counts the siblings without it: moving A to 2 in
// [A, B, C] gives [B, C, A].
void GameObject::AttachTo(GameObject* newParent, int index) {
  std::unique_ptr<GameObject> self = DetachFromParent();
  auto& list = newParent ? newParent->children_ : Runtime::Current().scene().roots_;
  const size_t at = index < 0 ? list.size() : std::min(size_t(index), list.size());
  list.insert(list.begin() + std::ptrdiff_t(at), std::move(self));
  parent_ = newParent;
  ++hierarchyChanges_;
  // A child survives loading through its root, so its own mark is dropped.
  if (newParent) dontDestroyOnLoad_ = false;
  detached_ = false;
  transform_->MarkDirty();
  // Moving between two active parents changes nothing here and so calls neither OnDisable nor
  // OnEnable.
  RefreshActivation(newParent ? newParent->activeInHierarchy_ : true);
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : Runtime::Current().scene().roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == this) {
      // Ownership must leave the slot before the erase, which would otherwise delete this object.
      // The caller has to store the result to keep it alive.
      std::unique_ptr<GameObject> self = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return self;
    }
  return nullptr;
}

int GameObject::SiblingIndexInScene() const {
  const auto& roots = Runtime::Current().scene().roots_;
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i].get() == this) return int(i);
  return -1;
}

// Reorders within the same parent, so neither activation nor hierarchyChanges_ is touched.
void GameObject::MoveToSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : Runtime::Current().scene().roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  // Clamped at 0 before the cast, as a negative index would turn into a huge size_t and land last.
  const size_t at = std::min(size_t(std::max(index, 0)), list.size());
  list.insert(list.begin() + std::ptrdiff_t(at), std::move(self));
}

GameObject* GameObject::Find(const std::string& nameOrPath) { return Runtime::Current().scene().Find(nameOrPath); }

void Destroy(GameObject* object, float delaySeconds) {
  if (object) Runtime::Current().QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
  if (!component) return;
  // The object and its other components hold this pointer for life, so the transform may only go
  // with the object.
  if (component == component->transform()) {
    Log::Error("Destroy: the Transform of '{}' cannot be destroyed; destroy the object instead", component->name());
    return;
  }
  Runtime::Current().QueueDestroy(component, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Like a root's children, a child survives with its root.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  // Only the root carries the mark; AttachTo clears it if that root later becomes a child.
  root->dontDestroyOnLoad_ = true;
}

}  // namespace engine
