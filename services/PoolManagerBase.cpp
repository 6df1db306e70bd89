/*
 * Hands out scene objects by pool type and takes them back, moving each between a list of
 * available objects and a list of active ones. Awake restores the dictionaries from their stored
 * lists, then either builds the pools from their definitions or adopts the holders already in the
 * hierarchy. Both Dequeue forms go through Take, which picks or creates an object and records it
 * as active; Queue reverses that. Take and Queue rely on the lists and holders that Awake sets up,
 * so it has to run first.
 */
#include "services/PoolManagerBase.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "services/ExtensionMethods.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

using engine::GameObject;
using engine::Ref;

QUORVANE_COMPONENT(PoolManagerBase, engine::Behaviour) {
  AddSingletonFields(type);
  type.Field("PoolItemsDefinition", &PoolManagerBase::PoolItemsDefinition);
  type.Field("ActiveObjects", &PoolManagerBase::ActiveObjects);
  type.Field("AvailableObjects", &PoolManagerBase::AvailableObjects);
  type.Field("PoolHolder", &PoolManagerBase::PoolHolder);
  type.Field("PoolHolderType", &PoolManagerBase::PoolHolderType);
}
QUORVANE_COMPONENT(PoolManager, PoolManagerBase) {}

namespace {
constexpr const char* kPoolHolderName = "Pool Holder";

// Ends in a space so that BuildPools can append a copy's index, as in "PerProject Pool 3". Objects
// added by growth or given back carry the name without a number.
std::string PooledName(ePoolType i_Type) { return PoolTypeName(i_Type) + " Pool "; }

// Removes the first match only, and does nothing when the object is not in the list.
void Erase(std::vector<Ref<GameObject>>& i_List, const GameObject* i_Object) {
  auto it = std::find_if(i_List.begin(), i_List.end(), [&](const Ref<GameObject>& r) { return r.Get() == i_Object; });
  if (it != i_List.end()) i_List.erase(it);
}
bool Contains(const std::vector<Ref<GameObject>>& i_List, const GameObject* i_Object) {
  return std::any_of(i_List.begin(), i_List.end(), [&](const Ref<GameObject>& r) { return r.Get() == i_Object; });
}
}  // namespace

void PoolManagerBase::Awake() {
  Singleton::Awake();
  // An instance flagged as destroyed stops here, before it touches the hierarchy or the lists.
  if (m_IsDestroyed) return;
  // Loading fills only the parallel key and value lists. The maps must be rebuilt from them before
  // the checks below count their entries.
  PoolItemsDefinition.OnAfterDeserialize();
  ActiveObjects.OnAfterDeserialize();
  AvailableObjects.OnAfterDeserialize();
  PoolHolderType.OnAfterDeserialize();
  const bool anyDefined = !PoolItemsDefinition.empty();
  // One definition and a holder with one child are taken as they are; one definition and a holder
  // with no children or two leads to a fresh build. With no definitions at all, the other path
  // just empties the lists.
  if (anyDefined && (!PoolHolder || int(PoolItemsDefinition.size()) != PoolHolder->childCount())) {
    BuildPools();
    return;
  }
  RebuildFromHierarchy();
}

void PoolManagerBase::BuildPools() {
  // Every child goes at once: out of the hierarchy now, destroyed at the end of the frame.
  engine::Transform* own = transform();
  // Runs from the last index down because detaching a child shortens the list; counting up would
  // skip children.
  for (int i = own->childCount() - 1; i >= 0; --i) {
    GameObject* child = own->GetChild(i)->gameObject();
    child->SetActive(false);
    child->transform()->SetParent(nullptr);
    engine::Destroy(child);
  }
  ActiveObjects.clear();
  AvailableObjects.clear();
  PoolHolderType.clear();

  PoolHolder = GameObject::Create(kPoolHolderName, own)->transform();
  for (const auto& [type, config] : PoolItemsDefinition) {
    m_Transform = GameObject::Create(PoolTypeName(type), PoolHolder.Get())->transform();
    PoolHolderType[type] = m_Transform;
    SceneObjectList available;
    auto makeCopy = [&, type = type](const engine::Template* i_Template, int i_Index) {
      m_Object = engine::Instantiate(i_Template, m_Transform.Get());
      // A copy that cannot be created is left out, so the pool simply starts smaller.
      if (!m_Object) return;
      m_Object->SetActive(false);
      m_Object->SetName(PooledName(type) + std::to_string(i_Index));
      available.List.push_back(m_Object);
    };
    // Each round makes one copy per template and numbers it with the round. A quantity of 2 with
    // three templates gives six objects, three numbered 0 and three numbered 1.
    for (int i = 0; i < config.InitialQuantity; ++i) {
      if (config.UseList) {
        for (const engine::Template* entry : config.PrefabList)
          if (entry) makeCopy(entry, i);
      } else if (config.Prefab) {
        makeCopy(config.Prefab, i);
      }
    }
    AvailableObjects[type] = std::move(available);
    ActiveObjects[type] = SceneObjectList();
  }
  m_Object = nullptr;
  m_Transform = nullptr;
}

// Takes the children of each type's holder as available and starts with nothing active. A
// definition whose holder is not found gets no entries, so Take returns null for that type.
void PoolManagerBase::RebuildFromHierarchy() {
  ActiveObjects.clear();
  AvailableObjects.clear();
  PoolHolderType.clear();
  for (const auto& [type, config] : PoolItemsDefinition) {
    engine::Transform* holder = ExtensionMethods::FindDeepChild(transform(), PoolTypeName(type));
    if (!holder) continue;
    PoolHolderType[type] = holder;
    SceneObjectList available;
    for (int i = 0; i < holder->childCount(); ++i) {
      engine::Transform* child = holder->GetChild(i);
      if (child != PoolHolder.Get()) available.List.push_back(child->gameObject());
    }
    AvailableObjects[type] = std::move(available);
    ActiveObjects[type] = SceneObjectList();
  }
}

// Does not activate the object itself, which lets Dequeue place it first. When the available list
// is empty, a new object is created under the type's holder and goes straight to the active list.
GameObject* PoolManagerBase::Take(ePoolType i_type) {
  auto definition = PoolItemsDefinition.find(i_type);
  auto available = AvailableObjects.find(i_type);
  auto holder = PoolHolderType.find(i_type);
  if (definition == PoolItemsDefinition.end() || available == AvailableObjects.end() || holder == PoolHolderType.end())
    return nullptr;
  const PoolConfig& config = definition->second;
  std::vector<Ref<GameObject>>& list = available->second.List;
  // Objects destroyed behind the pool's back are forgotten.
  std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
  if (list.empty()) {
    const engine::Template* source = config.Prefab;
    if (config.UseList)
      source = config.PrefabList.empty() ? nullptr
                                         : config.PrefabList[size_t(engine::Random::Range(0, int(config.PrefabList.size())))];
    m_Object = source ? engine::Instantiate(source, holder->second.Get()) : nullptr;
    if (!m_Object) return nullptr;
    m_Object->SetName(PooledName(i_type));
  } else {
    // A list-backed pool picks at random, since its objects may come from different templates. A
    // single-prefab pool takes the last one added, index 4 of 5, which can be erased without
    // shifting the others.
    const size_t index = config.UseList ? size_t(engine::Random::Range(0, int(list.size()))) : list.size() - 1;
    m_Object = list[index];
    list.erase(list.begin() + std::ptrdiff_t(index));
  }
  ActiveObjects[i_type].List.push_back(m_Object);
  return m_Object.Get();
}

GameObject* PoolManagerBase::Dequeue(ePoolType i_type) {
  GameObject* taken = Take(i_type);
  if (taken) taken->SetActive(true);
  return taken;
}

GameObject* PoolManagerBase::Dequeue(ePoolType i_type, const engine::Vector3& i_Position) {
  GameObject* taken = Take(i_type);
  if (!taken) return nullptr;
  // Placed before activation, so that whatever runs when a pooled object becomes active already
  // sees its final position.
  taken->transform()->SetPosition(i_Position);
  taken->SetActive(true);
  return taken;
}

void PoolManagerBase::Queue(ePoolType i_Type, GameObject* i_Object) {
  auto available = AvailableObjects.find(i_Type);
  auto holder = PoolHolderType.find(i_Type);
  if (!i_Object || available == AvailableObjects.end() || holder == PoolHolderType.end()) return;
  // An object that was not recorded as active is accepted too, and joins the pool.
  if (auto active = ActiveObjects.find(i_Type); active != ActiveObjects.end()) Erase(active->second.List, i_Object);
  // Giving back the same object twice must leave a single entry, or two later calls could receive
  // the same object.
  if (Contains(available->second.List, i_Object)) return;
  available->second.List.push_back(i_Object);
  i_Object->transform()->SetParent(holder->second.Get());
  i_Object->transform()->SetPosition(engine::Vector3(0));
  i_Object->transform()->SetRotation(engine::kIdentityRotation);
  i_Object->SetName(PooledName(i_Type));
  i_Object->SetActive(false);
}

void PoolManagerBase::OnCoreLoop_Reset() {
  for (auto& [type, active] : ActiveObjects) {
    // Queue removes from this list: walk a copy, last first.
    const std::vector<Ref<GameObject>> handedOut = active.List;
    // Objects handed out as A, B, C go back as C, B, A. A single-prefab pool takes from the end,
    // so it then hands out A, B, C again.
    for (auto it = handedOut.rbegin(); it != handedOut.rend(); ++it)
      if (GameObject* object = it->Get()) Queue(type, object);
  }
}

}  // namespace QuorvaneSDKSlim
