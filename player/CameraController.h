#pragma once
// Slides the camera along the level's forward axis: frames the current module, follows the
// player into the next one, closes in on the player when the level fails and returns to its
// start when a level is loaded. Only the camera's z is ever animated, and every move carries
// this component as its identifier, so a new move always ends the previous one.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class GameManager;
class ModuleModifier;

class CameraController : public engine::Behaviour {
 public:
  bool m_AdjustCamera = false;  // a move to the current module is pending for the next LateUpdate
  engine::Vector3 m_StartPosition{0, 0, 0};
  engine::Ref<GameManager> m_GameManager;
  float m_Speed = 1.0f;  // seconds of the pending move

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void onLevelLoaded(int i_Level);
  void onLevelFailed(int i_Level);
  void onModuleTransition(ModuleModifier* i_ModuleModifier);
  void onContinueLevel(int i_Level);
};
