/*
 * Finds active objects by bare name or slash path, and passes the objects of the hierarchy to a
 * callback, parents before their children.
 */
#include "engine/core/Scene.h"

namespace engine {

namespace {
// An inactive object ends the search of its whole branch, so nothing below it is found.
GameObject* FindByName(const GameObject& o, const std::string& name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return const_cast<GameObject*>(&o);
  for (const auto& c : o.children())
    if (GameObject* f = FindByName(*c, name)) return f;
  return nullptr;
}
// The child count is read again on each turn, so children that fn appends are visited too.
void Walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
  fn(o);
  for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], fn);
}
}  // namespace

GameObject* Scene::Find(const std::string& nameOrPath) const {
  // For "/A/B" the search begins at index 1 and finds the slash at 2, giving root "A" and rest
  // "B".
  const auto slash = nameOrPath.find('/', nameOrPath[0] == '/' ? 1 : 0);
  if (slash == std::string::npos) {
    const std::string name = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    for (const auto& r : roots_)
      if (GameObject* f = FindByName(*r, name)) return f;
    return nullptr;
  }
  const size_t start = nameOrPath[0] == '/' ? 1 : 0;
  const std::string rootName = nameOrPath.substr(start, slash - start);
  for (const auto& r : roots_) {
    if (r->name() != rootName) continue;
    if (Transform* t = r->transform()->Find(nameOrPath.substr(slash + 1)))
      if (t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  for (size_t i = 0; i < roots_.size(); ++i) Walk(*roots_[i], fn);
}

}  // namespace engine
