#pragma once
// Finds components of types that live in the modules above the game layer (guards, weapon
// spawners, attack areas, the explosion area) through the type registry, by their registered
// names, instead of by C++ type tests. The game layer then links without those modules: their
// type information stays with them, and in a build without them such components simply never
// turn up.
#include <vector>

#include "engine/core/GameObject.h"

class AttackArea;
class ExplosionSpawner;
class Guard;
class PatrolMovement;
class WeaponSpawner;

// The registered name of each such type (the name its reflection table gives it).
template <class T> struct RegisteredName;
template <> struct RegisteredName<Guard> { static constexpr const char* value = "Guard"; };
template <> struct RegisteredName<WeaponSpawner> { static constexpr const char* value = "WeaponSpawner"; };
template <> struct RegisteredName<AttackArea> { static constexpr const char* value = "AttackArea"; };
template <> struct RegisteredName<ExplosionSpawner> { static constexpr const char* value = "ExplosionSpawner"; };
template <> struct RegisteredName<PatrolMovement> { static constexpr const char* value = "PatrolMovement"; };

namespace RegisteredComponents {

// Whether the component's type is the registered type `typeName` or derives from it.
bool IsA(const engine::Component& component, const char* typeName);

// The first component of type T on the object, or null.
template <class T> T* Get(const engine::GameObject& object) {
  for (const auto& c : object.components())
    if (IsA(*c, RegisteredName<T>::value)) return static_cast<T*>(c.get());
  return nullptr;
}

// Every component of type T on the object and below it, depth-first in child order; inactive
// objects are skipped unless asked for (like GameObject::GetComponentsInChildren).
template <class T> void InChildren(const engine::GameObject& object, std::vector<T*>& out, bool includeInactive = false) {
  if (!includeInactive && !object.activeInHierarchy()) return;
  for (const auto& c : object.components())
    if (IsA(*c, RegisteredName<T>::value)) out.push_back(static_cast<T*>(c.get()));
  for (const auto& child : object.children()) InChildren<T>(*child, out, includeInactive);
}

}  // namespace RegisteredComponents
