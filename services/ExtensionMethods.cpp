/*
 * Finds a descendant by name through recursion, checking all children of a transform before going
 * below them.
 */
#include "services/ExtensionMethods.h"

#include "engine/core/GameObject.h"

namespace QuorvaneSDKSlim {

engine::Transform* ExtensionMethods::FindDeepChild(const engine::Transform* aParent, const std::string& aName) {
  if (!aParent) return nullptr;
  const int count = aParent->childCount();
  for (int i = 0; i < count; ++i) {
    engine::Transform* child = aParent->GetChild(i);
    if (child->gameObject()->name() == aName) return child;
  }
  // Depth first from here: a deep match under an earlier child beats a shallower one under a later
  // child.
  for (int i = 0; i < count; ++i)
    if (engine::Transform* found = FindDeepChild(aParent->GetChild(i), aName)) return found;
  return nullptr;
}

}  // namespace QuorvaneSDKSlim
