#pragma once
// Watches the frame rate and, after an unbroken run of slow frames, switches physics to a
// coarser step and fewer solver iterations (Low); after a run of fast frames it switches back
// (Normal). The chosen step is published in FixedDeltaTime so that code changing the time scale
// can keep the physics step in proportion (physics step = time scale x FixedDeltaTime).
// Lives for the whole run.
#include "game/Singleton.h"

class LowPhysicsChecker : public Singleton<LowPhysicsChecker> {
 public:
  enum class State { Low = 0, Normal = 1 };

  static inline float FixedDeltaTime = 0.02f;  // physics step before the time scale
  static inline State StateNow = State::Normal;

 private:
  float LowFixedDeltaTime = 0.04f;  // scene data
  int LowSolverIterations = 3;      // scene data
  float MinFPSToLow = 30.0f;        // scene data: a frame below this counts towards Low
  int CountLowFPS = 30;             // scene data: the slow run must be longer than this

 public:
  float MaxFPSToNormal = 50.0f;  // scene data: a frame above this counts towards Normal
  int CountNormalFPS = 60;       // scene data: the fast run must be longer than this

 private:
  int m_NormalSolverIterations = 6;
  float m_NormalFixedDeltaTime = 0.02f;
  int m_FPSCount = 0;

 public:
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // For tests and tools.
  int FPSCount() const { return m_FPSCount; }

 private:
  friend struct LowPhysicsCheckerFields;
  void Switch(State i_State, float i_FixedDeltaTime, int i_SolverIterations);
};
