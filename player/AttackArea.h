#pragma once
// Marks a node as an attack point: the player fires a weapon from here at a guard. Before its
// first frame the area places the zone effect and the weapon switch one unit along its local x
// axis. A weapon fired while the player stands in the area consumes it: the zone effect goes out,
// the switch is thrown, and the node is no attack point any more (`WeaponUsed`).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class ParticleSystem;
struct Template;
}  // namespace engine
class ModuleModifier;
class WeaponToggle;

class AttackArea : public engine::Behaviour {
 public:
  engine::Template* m_ZoneEffect = nullptr;  // scene data; empty takes the configured zone effect
  engine::Template* m_ZoneToggle = nullptr;  // always the configured switch
  engine::Ref<engine::ParticleSystem> m_ParticleSystem;
  engine::Ref<WeaponToggle> m_WeaponToggle;
  bool m_Touched = false;  // the player stands in the node's trigger volume
  bool WeaponUsed = false;  // the area's weapon has been fired; the node is no attack point any more

  // World position of the weapon switch, which stands one unit along the area's local x axis.
  engine::Vector3 GetSwitchPos() const { return transform()->TransformPoint(engine::Vector3(1, 0, 0)); }

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void onAttackGuard(ModuleModifier* i_ModuleModifier);
  static bool IsPlayer(const engine::Collider& other);
};
