#pragma once
// The falling object: readied, it picks one of the calibration's falling-object templates; fired,
// a copy drops from above onto the guard in 0.35 s, shakes, breaks apart and raises dust. It has
// no volume of its own, so it kills only when every shot kills (IsWeaponTrueKill); otherwise
// the level fails with MISSED on impact.
#include "engine/core/Ref.h"
#include "weapons/DestroyerPlayer.h"

namespace engine {
struct Template;
}

class Weapon04 : public DestroyerPlayer {
 public:
  engine::Template* m_Piano = nullptr;        // the falling-object template picked when readied
  engine::Template* m_DustEffect = nullptr;   // scene data: dust at the impact point
  engine::Template* m_BloodEffect = nullptr;  // scene data: under the object on a kill
  engine::Ref<engine::GameObject> m_PianoClone;  // the falling copy

  void PlayDestroyer(Guard* i_Patroler) override;
  void PrePlayDestroyer(Guard* i_Patroler) override;
  void OnDestroy() override;

 private:
  void impact();
  void actionEffect();
  // Where the object is, or where it would have landed when there is none.
  engine::Vector3 ImpactPoint() const;
  engine::Vector3 m_Landing{0, 0, 0};
};
