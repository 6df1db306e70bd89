#pragma once
// A module of a level: one or more variants of a path through it (ModuleData), optionally opened
// by a fork node at which the player picks the left or the right branch. The branch first
// entered fixes the variant, and with it the guards and weapon spawners in play; without a fork
// the first variant is played.
//
// The level root asks GetNextNode for the next target; the player records every node it reaches
// with AddNode, and readies and fires the weapon of the current guard with PrePlayDestroyer and
// DestroyGuard.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ModuleData.h"
#include "game/NodePosition.h"

class DualNodePosition;

class ModuleModifier : public engine::Behaviour {
 public:
  engine::Ref<DualNodePosition> m_DualNodePosition;    // scene data: the fork node, or empty
  std::vector<engine::Ref<NodePosition>> m_NodesPosition;  // nodes reached, in order
  std::vector<engine::Ref<Guard>> m_PatrolMovements;     // guards of the chosen variant
  std::vector<engine::Ref<WeaponSpawner>> m_Destroyer;   // spawners of the chosen variant
  int m_CurrentGuardIndex = 0;  // the next guard and spawner pair
  int m_DataIndex = 0;          // the chosen variant
  bool m_IsDataSet = false;     // a variant has been chosen; it never changes again
  std::vector<ModuleData> ModuleDatas;  // scene data: the variants
  // Every node of the module: the fork first (if any), then each variant's nodes in order.
  std::vector<engine::Ref<NodePosition>> m_TotalModuleNodes;
  engine::Ref<NodePosition> CurrentHidepointReached;  // the node handed out last

  void Awake() override;

  // The next node of this module's path, or null when the module is finished.
  NodePosition* GetNextNode();
  void AddNode(NodePosition* i_NodePosition);
  bool IsNodeUpdated(NodePosition* i_NodePosition) const;
  // Readies the weapon of the current guard and spawner pair.
  void PrePlayDestroyer();
  // Fires the weapon of the current pair and moves on to the next pair.
  void DestroyGuard();

 private:
  NodePosition* getNextFrom(NodePosition* i_Last);
  void setData(int i_DataIndex);
};
