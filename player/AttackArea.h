#pragma once
// Marks a node as an attack point: the player fires a weapon from here at a guard. The node reads
// `WeaponUsed` and the switch position when the player arrives. The area's data only: the zone
// effect, the switch and their reactions to a fired weapon arrive with the weapons.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class ParticleSystem;
struct Template;
}  // namespace engine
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
};
