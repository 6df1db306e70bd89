/*
 * Start records the box, StartExplosion opens the gate, and Update then makes at most one effect
 * per frame whenever game time passes m_interval. New effects become children of this object.
 */
#include "weapons/ExplosionSpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"

using engine::Random::Range;

TIPTOE_COMPONENT(ExplosionSpawner, engine::Behaviour) {
  type.Field("m_AreaEffect", &ExplosionSpawner::m_AreaEffect);
  type.Field("m_ExplosionPrefabs", &ExplosionSpawner::m_ExplosionPrefabs);
}

void ExplosionSpawner::Start() {
  if (engine::Transform* area = m_AreaEffect.Get()) {
    // Centre and size are read once, so moving or scaling the area later does not shift the
    // stream.
    m_Center = area->position();
    m_Size = engine::Vector4(area->localScale(), 0);
  }
  // Clears the gate, so StartExplosion has to come after Start to take effect.
  m_start = false;
}

void ExplosionSpawner::Update() {
  if (!m_start || engine::Time::time() <= m_interval) return;
  SpawnOne();
  m_interval = engine::Time::time() + Range(kMinGap, kMaxGap);
}

void ExplosionSpawner::SpawnOne() {
  // An area without effects keeps its timing but shows nothing (the validator reports it).
  if (m_ExplosionPrefabs.empty()) return;
  const engine::Template* effect = m_ExplosionPrefabs[size_t(Range(0, int(m_ExplosionPrefabs.size())))];
  // Offsets run half the size either way: a width of 4 gives x from -2 to 2 around the centre.
  const float x = Range(-m_Size.x / 2, m_Size.x / 2);
  const float y = Range(-m_Size.y / 2, m_Size.y / 2);
  const float z = Range(-m_Size.z / 2, m_Size.z / 2);
  if (effect) engine::Instantiate(effect, m_Center + engine::Vector3(x, y, z), engine::kIdentityRotation, transform());
}
