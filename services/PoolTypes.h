#pragma once
// The records of the object pool: pool types, a pool's definition, and the dictionaries the
// pool keeps, stored in data as two parallel lists.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
struct Template;
}

namespace QuorvaneSDKSlim {

enum class ePoolType { PerProject = 0 };

// The type's name as its holder object is named ("PerProject").
std::string PoolTypeName(ePoolType i_Type);

struct PoolConfig {
  using TiptoeReflected = PoolConfig;
  bool UseList = false;                         // take templates from PrefabList instead of Prefab
  engine::Template* Prefab = nullptr;
  std::vector<engine::Template*> PrefabList;
  int InitialQuantity = 0;                      // copies made per template when the pool is built
};

struct SceneObjectList {
  using TiptoeReflected = SceneObjectList;
  std::vector<engine::Ref<engine::GameObject>> List;

  SceneObjectList() = default;
  explicit SceneObjectList(std::vector<engine::Ref<engine::GameObject>> i_List) : List(std::move(i_List)) {}
};

// A dictionary kept in data as `keyData` and `valueData`, two lists of the same length.
// OnAfterDeserialize rebuilds the dictionary from them (a repeated key keeps its last value);
// OnBeforeSerialize refills them from the dictionary, in its order.
template <class K, class V>
class ListBackedDictionary : public std::map<K, V> {
 public:
  std::vector<K> keyData;
  std::vector<V> valueData;

  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : *this) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }
  void OnAfterDeserialize() {
    this->clear();
    const size_t count = std::min(keyData.size(), valueData.size());
    for (size_t i = 0; i < count; ++i) (*this)[keyData[i]] = valueData[i];
  }
};

struct DictionaryPoolTypeListSceneObject : ListBackedDictionary<ePoolType, SceneObjectList> {
  using TiptoeReflected = DictionaryPoolTypeListSceneObject;
};
struct DictionaryPoolTypeListTransform : ListBackedDictionary<ePoolType, engine::Ref<engine::Transform>> {
  using TiptoeReflected = DictionaryPoolTypeListTransform;
};
// The pool definitions as the scene stores them.
struct DictionaryPoolTypePoolConfig : ListBackedDictionary<ePoolType, PoolConfig> {
  using TiptoeReflected = DictionaryPoolTypePoolConfig;
};

}  // namespace QuorvaneSDKSlim
