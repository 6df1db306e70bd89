/*
 * Tests a component's type by looking up both the wanted name and the object's own type in the
 * registry.
 */
#include "game/RegisteredComponents.h"

#include <typeindex>

#include "engine/data/Reflection.h"

namespace RegisteredComponents {

bool IsA(const engine::Component& component, const char* typeName) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  const engine::TypeInfo* wanted = registry.Find(typeName);
  // A name nobody registered matches nothing.
  if (!wanted) return false;
  const engine::TypeInfo* own = registry.Find(std::type_index(typeid(component)));
  return own && own->IsA(wanted);
}

}  // namespace RegisteredComponents
