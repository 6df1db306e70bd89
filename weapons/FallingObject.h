#pragma once
// The breakable heavy object a weapon drops on a guard. Activate() at impact bursts it into its
// parts (every rigid body below the root), then a hole opens under it and the object sinks into
// it with its parts, and the hole closes again. When the object also carries an
// ExplodingObjectBase, its intact model gives way to the pre-broken one first.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class FallingObject : public engine::Behaviour {
 public:
  // Every rigid body of the object and its children, in hierarchy order; [0] is the object's own.
  std::vector<engine::Ref<engine::Rigidbody>> m_BodyParts;
  engine::Ref<engine::GameObject> m_Hole;  // scene data: the hole graphic inside the template, inactive at first

  void Activate();

  void Awake() override;
  void OnDestroy() override;

  // Burst settings of the parts.
  static constexpr float kBurstForce = 5.0f;
  static constexpr float kBurstRadius = 50.0f;
  static constexpr float kBurstUpwardsModifier = 2.0f;
  // Sinking timings, in seconds of game time.
  static constexpr float kHoleDelay = 0.55f;
  static constexpr float kHoleOpenDuration = 0.35f;
  static constexpr float kSinkDuration = 0.25f;
  static constexpr float kSinkDepth = 2.0f;
  static constexpr float kHoleCloseDelay = 0.35f;

 private:
  void GatherBodyParts();
  void OpenHole();
  void Sink();
};
