/*
 * Names the pool types and registers the pool records for scene data. The dictionaries register
 * only their two parallel lists, so the map itself is not stored and has to be rebuilt after
 * loading.
 */
#include "services/PoolTypes.h"

#include "engine/data/Reflection.h"
#include "engine/data/Template.h"

namespace QuorvaneSDKSlim {

TIPTOE_ENUM(ePoolType, {{"PerProject", 0}});

std::string PoolTypeName(ePoolType i_Type) {
  switch (i_Type) {
    case ePoolType::PerProject: return "PerProject";
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return "PerProject";
}

TIPTOE_STRUCT(PoolConfig) {
  type.Field("UseList", &PoolConfig::UseList);
  type.Field("Prefab", &PoolConfig::Prefab);
  type.Field("PrefabList", &PoolConfig::PrefabList);
  type.Field("InitialQuantity", &PoolConfig::InitialQuantity);
}

TIPTOE_STRUCT(SceneObjectList) { type.Field("List", &SceneObjectList::List); }

// The two lists of a list-backed dictionary (members of its generic base, named explicitly).
template <class D>
void AddDictionaryLists(engine::TypeBuilder<D>& type) {
  // The `template` keyword is required because the builder's type depends on D.
  type.template Field<decltype(D::keyData)>("keyData", &D::keyData);
  type.template Field<decltype(D::valueData)>("valueData", &D::valueData);
}

TIPTOE_STRUCT(DictionaryPoolTypeListSceneObject) { AddDictionaryLists(type); }
TIPTOE_STRUCT(DictionaryPoolTypeListTransform) { AddDictionaryLists(type); }
TIPTOE_STRUCT(DictionaryPoolTypePoolConfig) { AddDictionaryLists(type); }

}  // namespace QuorvaneSDKSlim
