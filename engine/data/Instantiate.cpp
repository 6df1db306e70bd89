/*
 * Builds a tree of objects while it is still detached, from a template through TemplateBuilder or
 * from a live object in two copying passes, and attaches it to the scene as the last step. The
 * passes share a CloneContext and a list of original and copy pairs: the first fills both, the
 * second reads them to copy fields and redirect references. Overloads that take a pose set it
 * between building and attaching.
 */
#include "engine/data/Instantiate.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/TemplateBuilder.h"

namespace engine {

namespace {

// Sets the detached root's local values so that it lands at a world pose under `parent`.
void PlaceAt(GameObject& root, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (parent) {
    // The world pose is expressed in the parent's space; the root's local scale stays as built. If
    // parent and wanted rotation are both 90 degrees about Y, the local rotation becomes identity.
    root.transform()->SetLocalPosition(parent->InverseTransformPoint(position));
    root.transform()->SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
  } else {
    root.transform()->SetLocalPosition(position);
    root.transform()->SetLocalRotation(rotation);
  }
}

// Keeps a registered subclass of Transform in the copy. An unregistered type, or one without a
// maker that yields a Transform, gets a plain Transform.
std::unique_ptr<Transform> MakeTransformLike(const Transform* original) {
  if (typeid(*original) != typeid(Transform))
    if (const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*original)); info && info->makeComponent) {
      std::unique_ptr<Component> made = info->makeComponent();
      // The cast is tested before release(), so a component of the wrong type stays owned by
      // `made` and is destroyed.
      if (dynamic_cast<Transform*>(made.get())) return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
    }
  return std::make_unique<Transform>();
}

// First pass: the copy's objects and components, with the originals mapped to them.
std::unique_ptr<GameObject> CopyStructure(const GameObject& original, CloneContext& map,
                                          std::vector<std::pair<const Object*, Object*>>& pairs) {
  auto copy = GameObject::NewDetached(MakeTransformLike(original.transform()), original.name());
  copy->SetTag(original.tag());
  copy->SetLayer(original.layer());
  copy->SetActive(original.activeSelf());
  map.map[&original] = copy.get();
  map.map[original.transform()] = copy->transform();
  // Listed here because the component loop below skips the transform.
  pairs.push_back({original.transform(), copy->transform()});
  for (const auto& component : original.components()) {
    if (component.get() == original.transform()) continue;
    const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*component));
    if (!info || !info->makeComponent) {
      Log::Error("Instantiate: a component of {} on \"{}\" is not registered and is not copied", typeid(*component).name(),
                 original.name());
      continue;
    }
    Component* made = copy->AddComponentInstance(info->makeComponent());
    map.map[component.get()] = made;
    pairs.push_back({component.get(), made});
  }
  // Children add to the same map and pairs, so references between branches can be redirected too.
  for (const auto& child : original.children()) copy->AdoptDetachedChild(CopyStructure(*child, map, pairs));
  return copy;
}

// Fields wait until the structure is complete: a field of the root may refer to a component of a
// grandchild, which has to be in the map by then.
std::unique_ptr<GameObject> CopyTree(const GameObject& original) {
  CloneContext map;
  std::vector<std::pair<const Object*, Object*>> pairs;
  auto copy = CopyStructure(original, map, pairs);
  for (auto& [from, to] : pairs) {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*from));
    if (info) info->CopyFields(to, from, map);
  }
  return copy;
}

std::unique_ptr<GameObject> BuildTemplate(const Template* t, DataErrors& errors) {
  if (!t) {
    errors.push_back({"", "", "Instantiate was given no template"});
    return nullptr;
  }
  TemplateBuilder builder(AssetDatabase::Default(), errors);
  return builder.Build(*t);
}

}  // namespace

GameObject* InstantiateChecked(const Template* t, Transform* parent, DataErrors& errors) {
  auto root = BuildTemplate(t, errors);
  return root ? GameObject::AttachDetached(std::move(root), parent) : nullptr;
}

GameObject* Instantiate(const Template* t, Transform* parent) {
  DataErrors errors;
  GameObject* object = InstantiateChecked(t, parent, errors);
  AssetDatabase::LogErrors(errors);
  return object;
}

GameObject* Instantiate(const Template* t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  DataErrors errors;
  auto root = BuildTemplate(t, errors);
  AssetDatabase::LogErrors(errors);
  if (!root) return nullptr;
  // Placed while still detached, so Awake already finds the final pose.
  PlaceAt(*root, position, rotation, parent);
  return GameObject::AttachDetached(std::move(root), parent);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  return GameObject::AttachDetached(CopyTree(*original), parent);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!original) return nullptr;
  auto root = CopyTree(*original);
  PlaceAt(*root, position, rotation, parent);
  return GameObject::AttachDetached(std::move(root), parent);
}

}  // namespace engine
