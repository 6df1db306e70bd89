#pragma once
// The transforms that asked to be watched (those holding colliders), listed as they start to move,
// so that the physics queries refresh only what moved instead of reading every collider's stamp.
// A transform is listed once each time its world placement goes from settled to changed (the very
// moments its change stamp grows). The list has a fixed room: when it fills, or when a reader
// clears it, its epoch grows and a reader that had not caught up must look at everything once.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Transform;

class MoveJournal {
 public:
  static void Record(Transform& moved);
  static const std::vector<Ref<Transform>>& Entries();
  static uint64_t Epoch();
  // Empties the list; readers other than the caller see a new epoch.
  static void Clear();

  static constexpr size_t kCapacity = 4096;
};

}  // namespace engine
