#pragma once
// The hostage set piece placed at the start of every level when the calibration asks for it. The
// module's data only: its reactions to the level's load and start arrive with the set piece.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}
class GameManager;

class HostageModule : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_Hostage;       // scene data
  engine::Ref<engine::GameObject> m_GuardsA;       // scene data
  engine::Ref<engine::GameObject> m_GuardsB;       // scene data
  engine::Ref<engine::GameObject> m_GuardsABody;   // scene data
  engine::Ref<engine::GameObject> m_GuardsBBody;   // scene data
  engine::Ref<engine::ParticleSystem> m_CryEmoji;  // scene data
  engine::Ref<GameManager> m_GameManager;
};
