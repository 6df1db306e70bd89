#pragma once
// A standing guard: turns on the spot, sweeping its gaze to and fro by m_RotationUnit degrees
// at a speed drawn anew at every flip.
#include <functional>

#include "engine/core/Ref.h"
#include "player/Guard.h"

class FieldOfView;
class GameManager;
struct GameCalibration;

class PatrolRotation : public Guard {
 public:
  enum class Direction { TO_RIGHT = 0, TO_LEFT = 1 };

  float m_RotationUnit = 0.0f;  // degrees turned before the direction flips (scene data)
  int m_MinSpeed = 0;           // lower bound of the speed; 0 with m_MaxSpeed 0 = configured range (scene data)
  int m_MaxSpeed = 0;           // upper bound, exclusive (scene data)
  int m_CurrentSpeed = 0;       // turns 6 x m_CurrentSpeed degrees per second
  Direction StartDirection = Direction::TO_RIGHT;  // scene data, then the current direction
  engine::Ref<FieldOfView> m_FieldOfView;
  const GameCalibration* m_GameCalibration = nullptr;
  engine::Ref<GameManager> m_GameManager;
  bool m_LevelLoaded = false;
  float m_CurrentUnits = 0.0f;

  void DestroyGuard(std::function<void()> i_Action) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void onLevelLoaded(int i_Level);
};
