/*
 * Walks the player through one variant of a module and keeps the weapon and guard pairs in step
 * with it. GetNextNode works from the last node recorded by AddNode, so the path advances only
 * when arrivals are recorded, not when nodes are handed out. The first step along a variant copies
 * its guards and spawners into the working lists, and PrePlayDestroyer and DestroyGuard then go
 * through those lists with one shared index.
 */
#include "game/ModuleModifier.h"

#include "engine/data/Reflection.h"
#include "game/DualNodePosition.h"
#include "player/Guard.h"
#include "weapons/DestroyerPlayer.h"
#include "weapons/WeaponSpawner.h"

TIPTOE_STRUCT(ModuleData) {
  type.Field("NodePositions", &ModuleData::NodePositions);
  type.Field("Guards", &ModuleData::Guards);
  type.Field("Destroyers", &ModuleData::Destroyers);
}

TIPTOE_COMPONENT(ModuleModifier, engine::Behaviour) {
  type.Field("m_DualNodePosition", &ModuleModifier::m_DualNodePosition);
  type.Field("ModuleDatas", &ModuleModifier::ModuleDatas);
}

void ModuleModifier::Awake() {
  m_TotalModuleNodes.clear();
  if (m_DualNodePosition) m_TotalModuleNodes.push_back(m_DualNodePosition.Get());
  for (const ModuleData& data : ModuleDatas)
    m_TotalModuleNodes.insert(m_TotalModuleNodes.end(), data.NodePositions.begin(), data.NodePositions.end());
}

NodePosition* ModuleModifier::GetNextNode() {
  NodePosition* next = nullptr;
  // The fork is handed out again on each call until AddNode has recorded it.
  if (m_DualNodePosition && !IsNodeUpdated(m_DualNodePosition.Get())) {
    next = m_DualNodePosition.Get();
  } else if (!m_NodesPosition.empty()) {
    next = getNextFrom(m_NodesPosition.back().Get());
  } else if (!ModuleDatas.empty()) {
    // No fork and nothing reached yet: the path starts with the first variant.
    setData(0);
    if (!ModuleDatas[0].NodePositions.empty()) next = ModuleDatas[0].NodePositions[0].Get();
  }
  CurrentHidepointReached = next;
  return next;
}

NodePosition* ModuleModifier::getNextFrom(NodePosition* i_Last) {
  if (!i_Last) return nullptr;
  for (size_t u = 0; u < ModuleDatas.size(); ++u) {
    const auto& path = ModuleDatas[u].NodePositions;
    // The bound i + 1 < size leaves out the last node and copes with an empty path. For a path A,
    // B, C, reaching B gives C, while reaching C matches nothing and gives null, which ends the
    // module.
    for (size_t i = 0; i + 1 < path.size(); ++i)
      if (path[i] == i_Last) {
        setData(static_cast<int>(u));
        return path[i + 1].Get();
      }
  }
  return nullptr;
}

void ModuleModifier::setData(int i_DataIndex) {
  // getNextFrom comes here on every step, so without this check each new node would set the guard
  // index back to 0 and replay the pairs from the start.
  if (m_IsDataSet) return;
  m_DataIndex = i_DataIndex;
  m_PatrolMovements = ModuleDatas[static_cast<size_t>(i_DataIndex)].Guards;
  m_Destroyer = ModuleDatas[static_cast<size_t>(i_DataIndex)].Destroyers;
  m_CurrentGuardIndex = 0;
  m_IsDataSet = true;
}

void ModuleModifier::AddNode(NodePosition* i_NodePosition) { m_NodesPosition.push_back(i_NodePosition); }

bool ModuleModifier::IsNodeUpdated(NodePosition* i_NodePosition) const {
  if (!i_NodePosition) return false;
  for (const auto& node : m_NodesPosition)
    if (node == i_NodePosition) return true;
  return false;
}

namespace {
// The weapon and the guard of pair `index`, or null when the spawner holds no weapon (its weapon
// list was empty) or the guard is missing (a variant with fewer guards than spawners, which the
// level validator reports): a weapon is never called without both.
DestroyerPlayer* WeaponOf(const std::vector<engine::Ref<WeaponSpawner>>& spawners, int index) {
  // The index is not checked here: both callers compare it with the number of spawners first.
  // GuardOf checks its own, since the guard list can be shorter.
  WeaponSpawner* spawner = spawners[static_cast<size_t>(index)].Get();
  return spawner ? spawner->DestroyerPlayer.Get() : nullptr;
}
Guard* GuardOf(const std::vector<engine::Ref<Guard>>& guards, int index) {
  return index < static_cast<int>(guards.size()) ? guards[static_cast<size_t>(index)].Get() : nullptr;
}
}  // namespace

void ModuleModifier::PrePlayDestroyer() {
  if (m_CurrentGuardIndex >= static_cast<int>(m_Destroyer.size())) return;
  DestroyerPlayer* weapon = WeaponOf(m_Destroyer, m_CurrentGuardIndex);
  Guard* guard = GuardOf(m_PatrolMovements, m_CurrentGuardIndex);
  if (weapon && guard) weapon->PrePlayDestroyer(guard);
}

void ModuleModifier::DestroyGuard() {
  if (m_CurrentGuardIndex < static_cast<int>(m_Destroyer.size())) {
    DestroyerPlayer* weapon = WeaponOf(m_Destroyer, m_CurrentGuardIndex);
    Guard* guard = GuardOf(m_PatrolMovements, m_CurrentGuardIndex);
    if (weapon && guard) weapon->PlayDestroyer(guard);
  }
  // The index moves on even when nothing fired, so an empty spawner does not hold up the pairs
  // after it. With two spawners, a third call fires nothing and leaves the index at 3.
  ++m_CurrentGuardIndex;
}
