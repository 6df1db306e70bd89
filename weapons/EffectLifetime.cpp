/*
 * Schedules the removal of its own object once, in Start, with the delay m_Seconds holds then.
 */
#include "weapons/EffectLifetime.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(EffectLifetime, engine::Behaviour) { type.Field("m_Seconds", &EffectLifetime::m_Seconds); }

void EffectLifetime::Start() { engine::Destroy(gameObject(), m_Seconds); }
