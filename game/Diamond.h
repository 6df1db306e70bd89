#pragma once
// A diamond lying on a hide point: it bobs and turns until the player arrives; then it vanishes
// with an effect and a sound, reports its world position to the game manager (the diamond counter
// flies an icon from there) and deactivates itself 1.5 s later.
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

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Collects the diamond; called once by its node.
  void AcquireDiamond();
};
