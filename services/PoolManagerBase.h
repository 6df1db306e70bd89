#pragma once
// Reusable scene objects kept by pool type, taken with Dequeue and given back with Queue instead
// of being created and destroyed. Each defined type has a holder object under "Pool Holder"
// whose inactive children are the objects ready to hand out.
//  - At creation the pools are built from their definitions, unless a pre-built "Pool Holder"
//    with one holder per defined type is already there: then its objects are taken as they are.
//  - An empty pool grows by one object; there is no upper bound.
//  - Undefined types have no lists: Dequeue returns nothing and Queue does nothing for them.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "services/PoolTypes.h"
#include "services/Singleton.h"

namespace QuorvaneSDKSlim {

class PoolManager;

class PoolManagerBase : public Singleton<PoolManager> {
 public:
  DictionaryPoolTypePoolConfig PoolItemsDefinition;  // scene data
  DictionaryPoolTypeListSceneObject ActiveObjects;   // handed out, per type
  DictionaryPoolTypeListSceneObject AvailableObjects;  // ready to hand out, per type
  engine::Ref<engine::Transform> PoolHolder;          // the "Pool Holder" object under the manager
  DictionaryPoolTypeListTransform PoolHolderType;     // per type, the holder of its objects

  void Awake() override;
  void Start() override {}
  virtual void OnCoreLoop_Reset();

  // Takes an object of the type, activates it and returns it (null when none can be made).
  engine::GameObject* Dequeue(ePoolType i_type);
  // Same, placed at a world position first.
  engine::GameObject* Dequeue(ePoolType i_type, const engine::Vector3& i_Position);
  // Gives an object back to its pool: inactive, under the type's holder, at the origin.
  void Queue(ePoolType i_Type, engine::GameObject* i_Object);

 private:
  void BuildPools();
  void RebuildFromHierarchy();
  engine::GameObject* Take(ePoolType i_type);

  engine::Ref<engine::GameObject> m_Object;    // scratch
  engine::Ref<engine::Transform> m_Transform;  // scratch
};

class PoolManager : public PoolManagerBase {};

}  // namespace QuorvaneSDKSlim
