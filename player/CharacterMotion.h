#pragma once
// Procedural animation of a character's parts, so what the animator's triggers say is seen:
// walking waddles the body and swings the hands and feet (faster, leaning forward, when running
// back), a stop settles the body with a little dip, "Toggle" pushes the right hand out, "Busted"
// throws the hands up and makes the body tremble, and a completed level makes the character hop
// with raised hands. Sits on the object that moves (the character's "Mesh"); its speed is measured
// from its own movement, so a guard walks by the same code. A character without an animator (a
// guard) has no moods: it only walks. Only the parts' local poses are written, around the poses
// they had at creation: the tweens that turn and bounce the moving object are left alone.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class GameManager;

class CharacterMotion : public engine::Behaviour {
 public:
  // ---- scene data ----
  engine::Ref<engine::Transform> m_Body;       // swayed, dipped, hopped
  engine::Ref<engine::Transform> m_LeftHand;   // optional: swung and raised
  engine::Ref<engine::Transform> m_RightHand;  // optional
  engine::Ref<engine::Transform> m_LeftFoot;   // optional: stepped, opposite to the left hand
  engine::Ref<engine::Transform> m_RightFoot;  // optional
  float m_WalkSpeed = 3.5f;                    // the speed of a plain walk; twice it counts as running

  enum class Mood { Calm, Caught, Celebrating };

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void onTrigger(const std::string& i_Trigger);
  void onLevelCompleted(int i_Level);
  void onLevelLoaded(int i_Level);

  Mood mood() const { return m_Mood; }
  float walkWeight() const { return m_Walk; }
  float runWeight() const { return m_Run; }

 private:
  struct Rest {
    engine::Vector3 position{0};
    engine::Quaternion rotation{1, 0, 0, 0};
    engine::Vector3 scale{1};
  };
  static Rest RestOf(const engine::Transform* t);

  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<GameManager> m_GameManager;
  Rest m_BodyRest, m_LeftRest, m_RightRest, m_LeftFootRest, m_RightFootRest;
  bool m_HasRest = false;
  engine::Vector3 m_LastPosition{0};
  bool m_HasLastPosition = false;
  float m_Phase = 0;
  float m_Walk = 0;           // 0 standing .. 1 walking
  float m_Run = 0;            // 0 walking .. 1 running back
  float m_SettleTime = -1;    // seconds since a stop, while the dip plays
  float m_PushTime = -1;      // seconds since the switch was thrown, while the push plays
  float m_MoodTime = 0;       // seconds in the current mood
  Mood m_Mood = Mood::Calm;
};
