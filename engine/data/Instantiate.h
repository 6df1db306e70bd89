#pragma once
// Places copies of templates and of live objects in the scene.
//  - The whole tree is built and its references resolved first; then Awake and OnEnable run on
//    the components of active objects, before Instantiate returns.
//  - A template with problems builds nothing: the problems are logged (or returned) and the
//    result is null. The caller decides whether to go on.
//  - Copies of live objects copy every registered field; references into the copied subtree
//    point at the copies, references outside it are kept.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/data/DataError.h"
#include "engine/data/Template.h"

namespace engine {

GameObject* Instantiate(const Template* t, Transform* parent = nullptr);
GameObject* Instantiate(const Template* t, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
// Same, handing the problems back instead of logging them.
GameObject* InstantiateChecked(const Template* t, Transform* parent, DataErrors& errors);

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the object of `original` and returns the copy's matching component.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr)
  requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject>)
{
  const GameObject* source = original->gameObject();
  GameObject* copy = Instantiate(source, parent);
  if (!copy) return nullptr;
  const auto& from = source->components();
  for (size_t i = 0; i < from.size() && i < copy->components().size(); ++i)
    if (from[i].get() == original) return dynamic_cast<T*>(copy->components()[i].get());
  return nullptr;
}

}  // namespace engine
