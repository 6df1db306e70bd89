#pragma once
// A component belongs to exactly one GameObject for its whole life.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Set by the collider's constructor: the physics world finds a moved object's colliders by it
  // without a dynamic_cast.
  bool isCollider() const { return isCollider_; }


 protected:
  Component() = default;
  bool isCollider_ = false;

 private:
  friend class GameObject;
  friend class Behaviour;
  friend Behaviour* AsBehaviour(Component* component);
  friend const Behaviour* AsBehaviour(const Component* component);
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, which it keeps for life (read at every query)
  bool isBehaviour_ = false;  // set by Behaviour's constructor, so AsBehaviour needs no dynamic_cast
};

}  // namespace engine
