#pragma once
// The explosion area at the end of a level, which fills its box with a random stream of
// explosions once the level is completed. The area's data and its start switch only: the stream
// itself arrives with the explosion effects.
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
  float m_interval = 0;

  // Called by the level root when the level is completed.
  void StartExplosion() { m_start = true; }
};
