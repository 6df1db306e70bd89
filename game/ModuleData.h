#pragma once
// One variant of the path through a module: its nodes in walking order, its guards in the order
// they are attacked, and the weapon spawners aimed at them (spawner k serves guard k).
#include <vector>

#include "engine/core/Ref.h"

class Guard;
class NodePosition;
class WeaponSpawner;

struct ModuleData {
  using TiptoeReflected = ModuleData;
  std::vector<engine::Ref<NodePosition>> NodePositions;
  std::vector<engine::Ref<Guard>> Guards;
  std::vector<engine::Ref<WeaponSpawner>> Destroyers;
};
