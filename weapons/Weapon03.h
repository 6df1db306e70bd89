#pragma once
// The hole: while readied, its marker shrinks to a ring under the guard whenever the guard is in
// the capsule-shaped volume. Fired, after 0.1 s a hole grows and slides to the marker; a guard
// that was in the volume is pulled in and sunk, otherwise the hole opens where the guard last
// left the volume and the level fails with MISSED. The hole closes after one second. Its
// overhead indicator is kept after a failure.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "weapons/DestroyerPlayer.h"

namespace engine {
class CapsuleCollider;
struct Template;
}  // namespace engine

class Weapon03 : public DestroyerPlayer {
 public:
  engine::Ref<engine::CapsuleCollider> m_Collider;  // scene data: the hit volume
  engine::Ref<engine::GameObject> m_Hole;           // scene data: inactive until firing
  engine::Ref<engine::GameObject> m_AOE;            // scene data: the marker
  engine::Template* m_Effect = nullptr;             // scene data: created above the hole on a kill
  float m_Radius = 6.5f;
  engine::Vector3 m_LastPosition{0, 0, 0};  // the marker when the guard last left the volume

  // Only the reach: this weapon does not follow level failures.
  void Start() override;
  void PlayDestroyer(Guard* i_Patroler) override;
  void PrePlayDestroyer(Guard* i_Patroler) override;

  void OnTriggerEnter(engine::Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void explode();
  void open();
  void close();
  void actionEffect();
  void sink();
};
