/*
 * Turns a guard on the spot, a little each frame, and reverses it once a set angle has been
 * covered. Update adds each frame's degrees to m_CurrentUnits; LateUpdate compares that sum with
 * m_RotationUnit, flips the direction and draws a new speed. Nothing turns until one of the game
 * manager's two level events sets m_LevelLoaded.
 */
#include "player/PatrolRotation.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameCalibration.h"
#include "player/FieldOfView.h"
#include "player/GameManagerLookup.h"

using namespace engine;

namespace {
constexpr double kDegreesPerSpeedUnit = 6.0;
}

void PatrolRotation::Awake() {
  GameManager* gameManager = FindGameManager();
  m_GameManager = gameManager;
  // Without a manager the guard stays still: m_LevelLoaded is set by these two events alone.
  if (!gameManager) return;
  gameManager->OnLevelLoaded.Add(this, &PatrolRotation::onLevelLoaded);
  gameManager->OnContinueLevel.Add(this, &PatrolRotation::onLevelLoaded);
}

void PatrolRotation::Start() {
  m_FieldOfView = GetComponent<FieldOfView>();
  if (m_RigidBody) m_RigidBody->SetIsKinematic(true);
  if (GameManager* gameManager = m_GameManager.Get()) m_GameCalibration = &gameManager->GameCalibration();
  // The configured range applies when both bounds are 0. A scene range of 0 to 12 has one bound
  // set, so it is kept.
  if (m_MinSpeed == 0 && m_MaxSpeed == 0 && m_GameCalibration) {
    m_MinSpeed = m_GameCalibration->MinRotationSpeed;
    m_MaxSpeed = m_GameCalibration->MaxRotationSpeed;
  }
  m_CurrentSpeed = Random::Range(m_MinSpeed, m_MaxSpeed);
}

void PatrolRotation::onLevelLoaded(int i_Level) { m_LevelLoaded = true; }

void PatrolRotation::Update() {
  if (!m_LevelLoaded) return;
  // At speed 10 a frame of 0.02 s turns 10 x 6 x 0.02 = 1.2 degrees.
  const float step = float(double(m_CurrentSpeed) * kDegreesPerSpeedUnit * double(Time::DeltaTime()));
  m_CurrentUnits += step;
  transform()->Rotate(Vec3::up, StartDirection == Direction::TO_RIGHT ? step : -step, Space::Self);
}

void PatrolRotation::LateUpdate() {
  // The flip comes on the first frame at or past the limit: with a limit of 90 and steps of 4
  // degrees, at 92. The sum restarts from 0 and does not carry the extra 2.
  if (m_CurrentUnits < m_RotationUnit) return;
  m_CurrentUnits = 0;
  StartDirection = StartDirection == Direction::TO_RIGHT ? Direction::TO_LEFT : Direction::TO_RIGHT;
  m_CurrentSpeed = Random::Range(m_MinSpeed, m_MaxSpeed);
}

void PatrolRotation::OnDestroy() {
  GameManager* gameManager = m_GameManager.Get();
  if (!gameManager) return;
  gameManager->OnLevelLoaded.Remove(this, &PatrolRotation::onLevelLoaded);
  gameManager->OnContinueLevel.Remove(this, &PatrolRotation::onLevelLoaded);
}

void PatrolRotation::DestroyGuard(std::function<void()> i_Action) { Kill(m_FieldOfView.Get(), i_Action); }

using PatrolRotationDirection = PatrolRotation::Direction;
TIPTOE_ENUM(PatrolRotationDirection, {{"TO_RIGHT", 0}, {"TO_LEFT", 1}});

TIPTOE_COMPONENT(PatrolRotation, Guard) {
  type.Field("m_RotationUnit", &PatrolRotation::m_RotationUnit);
  type.Field("m_MinSpeed", &PatrolRotation::m_MinSpeed);
  type.Field("m_MaxSpeed", &PatrolRotation::m_MaxSpeed);
  type.Field("StartDirection", &PatrolRotation::StartDirection);
}
