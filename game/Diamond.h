#pragma once
// A diamond lying on a hide point, collected when the player arrives there. The diamond's data
// only: its look, the pickup effect and the flight to the counter arrive with the diamond counter.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
struct Template;
}  // namespace engine

class Diamond : public engine::Behaviour {
 public:
  engine::Template* m_DiamondEffect = nullptr;   // scene data: the pickup effect
  engine::Ref<engine::MeshRenderer> m_Mesh;      // scene data: the diamond's renderer

  // Collects the diamond; called once by its node.
  void AcquireDiamond();
};
