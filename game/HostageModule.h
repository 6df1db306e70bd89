#pragma once
// The hostage set piece at the start of every level when the calibration asks for it: a hostage
// held by two groups of guards. While the level waits for the first touch they face the player
// and the hostage cries every 3 s; at the first touch both groups run off ahead along the level.
// A set piece only: it raises no game events and takes no part in paths, sight or attacks.
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}
class GameManager;

class HostageModule : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_Hostage;       // scene data; has a rigid body
  engine::Ref<engine::GameObject> m_GuardsA;       // scene data; has a rigid body and an agent
  engine::Ref<engine::GameObject> m_GuardsB;       // scene data; has a rigid body and an agent
  engine::Ref<engine::GameObject> m_GuardsABody;   // scene data: the mesh bobbed while running
  engine::Ref<engine::GameObject> m_GuardsBBody;   // scene data
  engine::Ref<engine::ParticleSystem> m_CryEmoji;  // scene data: the crying symbol
  engine::Ref<GameManager> m_GameManager;

  void OnLevelLoaded(int level);
  void OnLevelStarted(int level);

  void Awake() override;
  void OnDestroy() override;

  static constexpr float kCryInterval = 3.0f;
  static constexpr float kHostageTurn = 0.15f;
  static constexpr float kGuardsATurn = 0.15f;
  static constexpr float kGuardsBTurn = 0.25f;
  static constexpr float kBobHeight = 0.5f;
  static constexpr float kBobDuration = 0.1f;
  static inline const engine::Vector3 kRunTarget{0, 1, 145};
  // The player character's object, whose position the hostage and the guards turn to.
  static constexpr const char* kPlayerObjectName = "Player";

 private:
  engine::Coroutine Cry();
  int m_CryRoutine = 0;
};
