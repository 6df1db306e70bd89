#include "weapons/ExplosionSpawner.h"

#include "engine/data/Reflection.h"
#include "engine/data/Template.h"

TIPTOE_COMPONENT(ExplosionSpawner, engine::Behaviour) {
  type.Field("m_AreaEffect", &ExplosionSpawner::m_AreaEffect);
  type.Field("m_ExplosionPrefabs", &ExplosionSpawner::m_ExplosionPrefabs);
}
