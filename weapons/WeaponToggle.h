#pragma once
// The switch beside an attack point. Thrown once, when the weapon of its area fires: the handle
// jumps back and slides home, the switch greys and clicks.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

class WeaponToggle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_Toggle;       // scene data: the moving handle
  engine::Ref<engine::MeshRenderer> m_Mesh;       // scene data: tinted when thrown
  bool m_Used = false;
  float m_CurrentUnits = 0;  // scene data; no operation reads it
  float m_StartAngle = 0;    // scene data; no operation reads it

  void TurnOn();
  void OnDestroy() override;
};
