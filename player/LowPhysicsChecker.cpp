/*
 * Counts consecutive frames beyond a frame rate limit and changes the physics settings when the
 * run is long enough. Awake records the normal settings that a later switch back restores, and one
 * counter serves both directions.
 */
#include "player/LowPhysicsChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"

using namespace engine;

void LowPhysicsChecker::Awake() {
  Singleton<LowPhysicsChecker>::Awake();
  if (!IsRegisteredInstance()) return;
  DontDestroyOnLoad(gameObject());
  FixedDeltaTime = Time::FixedDeltaTime();
  m_NormalFixedDeltaTime = FixedDeltaTime;
  m_NormalSolverIterations = Physics::defaultSolverIterations();
}

void LowPhysicsChecker::OnDestroy() { Singleton<LowPhysicsChecker>::OnDestroy(); }

void LowPhysicsChecker::Start() { StateNow = State::Normal; }

void LowPhysicsChecker::Update() {
  // Unscaled time keeps slow motion from distorting the measured rate.
  const float fps = 1.0f / Time::UnscaledDeltaTime();
  if (StateNow == State::Normal) {
    if (fps < MinFPSToLow) {
      // With CountLowFPS at 30, the 31st slow frame in a row switches; a single frame at or above
      // MinFPSToLow starts the count again.
      if (++m_FPSCount > CountLowFPS) Switch(State::Low, LowFixedDeltaTime, LowSolverIterations);
    } else {
      m_FPSCount = 0;
    }
  } else {
    // The gap between the limits prevents flipping: at 40 fps, with limits of 30 and 50, either
    // state stays as it is.
    if (fps > MaxFPSToNormal) {
      if (++m_FPSCount > CountNormalFPS) Switch(State::Normal, m_NormalFixedDeltaTime, m_NormalSolverIterations);
    } else {
      m_FPSCount = 0;
    }
  }
}

void LowPhysicsChecker::Switch(State i_State, float i_FixedDeltaTime, int i_SolverIterations) {
  FixedDeltaTime = i_FixedDeltaTime;
  // At time scale 0.5, a step of 0.04 is applied as 0.02.
  Time::SetFixedDeltaTime(Time::timeScale() * FixedDeltaTime);
  Physics::SetDefaultSolverIterations(i_SolverIterations);
  StateNow = i_State;
  m_FPSCount = 0;
}

// A friend of the class, so it can name the private fields.
struct LowPhysicsCheckerFields {
  static void Register(TypeBuilder<LowPhysicsChecker>& type) {
    type.Field("LowFixedDeltaTime", &LowPhysicsChecker::LowFixedDeltaTime);
    type.Field("LowSolverIterations", &LowPhysicsChecker::LowSolverIterations);
    type.Field("MinFPSToLow", &LowPhysicsChecker::MinFPSToLow);
    type.Field("CountLowFPS", &LowPhysicsChecker::CountLowFPS);
    type.Field("MaxFPSToNormal", &LowPhysicsChecker::MaxFPSToNormal);
    type.Field("CountNormalFPS", &LowPhysicsChecker::CountNormalFPS);
  }
};

TIPTOE_COMPONENT(LowPhysicsChecker, engine::Behaviour) { LowPhysicsCheckerFields::Register(type); }
