#pragma once
// The end scene's camera: switched on by a step of the end-scene sequence, it slides the main
// camera along z after the character as it walks to the finish line, until the character stands
// m_Distance ahead of it there. It ends camera moves in progress first, and the next level's load
// (which puts the camera back at its start) ends the following.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameManager;

class FinishFraming : public engine::Behaviour {
 public:
  float m_Distance = 14.0f;  // metres from the camera's z to the character's when it has caught up
  float m_CatchUp = 3.0f;    // share of the remaining gap closed per game second (smooth, no jump)
  engine::Ref<GameManager> m_GameManager;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void onLevelLoaded(int i_Level);
  bool m_Following = false;
};
