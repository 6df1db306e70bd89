/*
 * Each drawn frame LateUpdate measures the object's horizontal speed, eases it into the weights
 * m_Walk and m_Run, and advances one shared phase that drives body, hands and feet. Animator
 * triggers and level events do not pose anything themselves: they set the mood or restart a timer,
 * and the next LateUpdate turns those into offsets. The offsets are added to rest poses captured
 * on the first drawn frame, so nothing accumulates from one frame to the next.
 */
#include "player/CharacterMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderWorld.h"
#include "player/GameManagerLookup.h"

using namespace engine;

namespace {
constexpr float kWalkStride = 9.0f;        // radians of the swing a second at walking speed
constexpr float kBlendPerSecond = 8.0f;    // how fast a walk starts and fades
constexpr float kSwayDegrees = 7.0f;
constexpr float kRunLeanDegrees = 14.0f;
constexpr float kHandSwing = 0.16f;
constexpr float kSettleSeconds = 0.3f;
constexpr float kSettleDip = 0.1f;         // share of the body's height
constexpr float kTrembleSeconds = 0.9f;
constexpr float kHandsUp = 0.55f;
constexpr float kHopHeight = 0.22f;
constexpr float kHopsPerSecond = 2.2f;
constexpr float kPushSeconds = 0.35f;
constexpr float kPushReach = 0.35f;
constexpr float kFootStride = 0.22f;
constexpr float kFootLift = 0.1f;

// Moves by at most step and stops exactly at the target: from 0.95 towards 1 with step 0.13 it
// returns 1, not 1.08.
float Approach(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
Quaternion AboutAxes(float pitchDegrees, float rollDegrees) {
  return EulerToQuaternion(Vector3(pitchDegrees, 0, rollDegrees));
}
}  // namespace

// An unassigned part gets the identity pose, which is not applied later because LateUpdate checks
// each part again.
CharacterMotion::Rest CharacterMotion::RestOf(const Transform* t) {
  return t ? Rest{t->localPosition(), t->localRotation(), t->localScale()} : Rest{};
}

void CharacterMotion::Awake() {
  m_Animator = GetComponent<Animator>();
  Animator* animator = m_Animator.Get();
  // Leaving here also skips the level events, so the mood of a character without an animator stays
  // Calm.
  if (!animator) return;
  animator->onTrigger.Add(this, &CharacterMotion::onTrigger);
  if (GameManager* gameManager = FindGameManager()) {
    m_GameManager = gameManager;
    gameManager->OnLevelCompleted.Add(this, &CharacterMotion::onLevelCompleted);
    gameManager->OnLevelLoaded.Add(this, &CharacterMotion::onLevelLoaded);
  }
}

void CharacterMotion::OnDestroy() {
  if (Animator* animator = m_Animator.Get()) animator->onTrigger.RemoveOwner(this);
  if (GameManager* gameManager = m_GameManager.Get()) {
    gameManager->OnLevelCompleted.RemoveOwner(this);
    gameManager->OnLevelLoaded.RemoveOwner(this);
  }
}

void CharacterMotion::onTrigger(const std::string& i_Trigger) {
  if (i_Trigger == "Stop") {
    // The dip plays only if the walk had visibly built up; a stop while nearly standing is
    // ignored.
    if (m_Walk > 0.3f) m_SettleTime = 0;
  } else if (i_Trigger == "Toggle") {
    m_PushTime = 0;
  } else if (i_Trigger == "Busted") {
    m_Mood = Mood::Caught;
    m_MoodTime = 0;
  }
}

void CharacterMotion::onLevelCompleted(int) {
  m_Mood = Mood::Celebrating;
  m_MoodTime = 0;
}

// m_MoodTime can stay as it is, since the Calm mood does not read it.
void CharacterMotion::onLevelLoaded(int) {
  m_Mood = Mood::Calm;
  m_SettleTime = -1;
}

void CharacterMotion::LateUpdate() {
  // The parts' poses are only seen, and nothing else reads this motion: with nothing drawing the
  // world there is nothing to do.
  if (!RenderWorld::Current().drawn()) return;
  // The rest poses are taken at the first frame, once the parts are all in place.
  if (!m_HasRest) {
    m_BodyRest = RestOf(m_Body.Get());
    m_LeftRest = RestOf(m_LeftHand.Get());
    m_RightRest = RestOf(m_RightHand.Get());
    m_LeftFootRest = RestOf(m_LeftFoot.Get());
    m_RightFootRest = RestOf(m_RightFoot.Get());
    m_HasRest = true;
  }
  const float dt = Time::DeltaTime();
  const Vector3 position = transform()->position();
  float speed = 0;
  // Without a previous position, or with time standing still, speed stays 0 instead of dividing by
  // zero or counting the spawn position as a step.
  if (m_HasLastPosition && dt > 0) {
    const Vector3 step = position - m_LastPosition;
    // Height is left out, so bouncing up and down does not count as walking.
    speed = std::sqrt(step.x * step.x + step.z * step.z) / dt;
  }
  m_LastPosition = position;
  m_HasLastPosition = true;

  // Full weight is reached at half the walking speed: with m_WalkSpeed 3.5, a speed of 0.875 gives
  // 0.5 and 1.75 gives 1. The lower bound on the divisor covers a walk speed of 0.
  const float walking = std::clamp(speed / std::max(m_WalkSpeed * 0.5f, 1e-3f), 0.0f, 1.0f);
  // Running begins at one and a half times the walking speed: with 3.5, a speed of 5.25 gives 0, 7
  // gives 0.5 and 8.75 gives 1.
  const float running = std::clamp(speed / std::max(m_WalkSpeed, 1e-3f) - 1.5f, 0.0f, 1.0f);
  // Outside Calm the target is 0, so the gait fades out within an eighth of a second even if the
  // object still moves.
  m_Walk = Approach(m_Walk, m_Mood == Mood::Calm ? walking : 0.0f, kBlendPerSecond * dt);
  m_Run = Approach(m_Run, running, kBlendPerSecond * dt);
  // The phase gains 9 radians a second at a walk and 19.8 at a full run. Wrapping at a full turn
  // keeps the float precise and is not seen, as only sine and cosine read it.
  m_Phase = std::fmod(m_Phase + dt * kWalkStride * (1.0f + 1.2f * m_Run), 2.0f * 3.14159265f);
  m_MoodTime += dt;
  // A timer of -1 means idle; one that would pass its duration goes back to -1, which ends the
  // effect.
  if (m_SettleTime >= 0) m_SettleTime = m_SettleTime + dt > kSettleSeconds ? -1 : m_SettleTime + dt;
  if (m_PushTime >= 0) m_PushTime = m_PushTime + dt > kPushSeconds ? -1 : m_PushTime + dt;

  const float swing = std::sin(m_Phase);
  float pitch = kRunLeanDegrees * m_Run, roll = kSwayDegrees * swing * m_Walk;
  float lift = 0, squash = 0, handsUp = 0, handsSwing = kHandSwing * swing * m_Walk * (1.0f + m_Run);
  // Half a sine wave: no dip at 0 s, the full 0.1 at 0.15 s and none again at 0.3 s, so the body
  // neither snaps in nor out.
  if (m_SettleTime >= 0) squash = kSettleDip * std::sin(3.14159265f * m_SettleTime / kSettleSeconds);
  const float push = m_PushTime >= 0 ? kPushReach * std::sin(3.14159265f * m_PushTime / kPushSeconds) : 0.0f;
  if (m_Mood == Mood::Caught) {
    // The trembling dies away evenly over 0.9 s, whereas the hands are fully up after 0.125 s and
    // stay there until the mood changes.
    const float fade = std::max(0.0f, 1.0f - m_MoodTime / kTrembleSeconds);
    roll += 6.0f * std::sin(m_MoodTime * 45.0f) * fade;
    handsUp = kHandsUp * std::min(1.0f, m_MoodTime * 8.0f);
  } else if (m_Mood == Mood::Celebrating) {
    // The absolute value folds the sine into separate bounces that touch the ground, 2.2 of them a
    // second.
    lift = kHopHeight * std::fabs(std::sin(m_MoodTime * kHopsPerSecond * 3.14159265f));
    handsUp = kHandsUp * std::min(1.0f, m_MoodTime * 4.0f);
    handsSwing = 0.08f * std::sin(m_MoodTime * 10.0f);
  }

  if (Transform* body = m_Body.Get()) {
    body->SetLocalPosition(m_BodyRest.position + Vector3(0, lift, 0));
    body->SetLocalRotation(m_BodyRest.rotation * AboutAxes(pitch, roll));
    // The body widens by half of what it loses in height, which roughly keeps its volume: at the
    // deepest point it is 0.9 high and 1.05 wide.
    body->SetLocalScale(m_BodyRest.scale * Vector3(1 + squash * 0.5f, 1 - squash, 1 + squash * 0.5f));
  }
  if (Transform* hand = m_LeftHand.Get())
    hand->SetLocalPosition(m_LeftRest.position + Vector3(-handsUp * 0.2f, handsUp + lift, handsSwing));
  // Swings against the left hand; a push at its peak adds 0.35 forward and 0.105 upward.
  if (Transform* hand = m_RightHand.Get())
    hand->SetLocalPosition(m_RightRest.position + Vector3(handsUp * 0.2f, handsUp + lift + push * 0.3f, push - handsSwing));
  // A foot steps with the opposite hand and is lifted while it swings forward.
  const float stride = kFootStride * swing * m_Walk * (1.0f + m_Run);
  // The cosine is the slope of the swing: positive while the right foot moves forward, negative
  // while the left one does. Clamping each sign at 0 below keeps the other foot on the ground.
  const float step = kFootLift * std::cos(m_Phase) * m_Walk;
  if (Transform* foot = m_LeftFoot.Get())
    foot->SetLocalPosition(m_LeftFootRest.position + Vector3(0, lift + std::max(0.0f, -step), -stride));
  if (Transform* foot = m_RightFoot.Get())
    foot->SetLocalPosition(m_RightFootRest.position + Vector3(0, lift + std::max(0.0f, step), stride));
}

// Only the parts and the walking speed are registered; timers, weights and mood are run-time
// state.
TIPTOE_COMPONENT(CharacterMotion, engine::Behaviour) {
  type.Field("m_Body", &CharacterMotion::m_Body);
  type.Field("m_LeftHand", &CharacterMotion::m_LeftHand);
  type.Field("m_RightHand", &CharacterMotion::m_RightHand);
  type.Field("m_LeftFoot", &CharacterMotion::m_LeftFoot);
  type.Field("m_RightFoot", &CharacterMotion::m_RightFoot);
  type.Field("m_WalkSpeed", &CharacterMotion::m_WalkSpeed);
}
