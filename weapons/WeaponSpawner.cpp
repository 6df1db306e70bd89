#include "weapons/WeaponSpawner.h"

#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(WeaponSpawner, engine::Behaviour) { type.Field("m_IsDynamicWeapon", &WeaponSpawner::m_IsDynamicWeapon); }
