#pragma once
// The explosion area at the end of a level: once the level is completed it fills its box with a
// random stream of explosion effects, one every 0.05 to 0.5 s, until the level is destroyed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
struct Template;
}

class ExplosionSpawner : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> m_AreaEffect;           // scene data: centre (world position) and size (local scale)
  std::vector<engine::Template*> m_ExplosionPrefabs;     // scene data: effects to draw from
  engine::Vector3 m_Center{0, 0, 0};
  engine::Vector4 m_Size{0, 0, 0, 0};
  bool m_start = false;
  float m_interval = 0;  // game time at which the next explosion is due

  // Called by the level root when the level is completed.
  void StartExplosion() { m_start = true; }

  void Start() override;
  void Update() override;

  static constexpr float kMinGap = 0.05f;
  static constexpr float kMaxGap = 0.5f;

 private:
  void SpawnOne();
};
