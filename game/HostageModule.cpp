#include "game/HostageModule.h"

#include "engine/data/Reflection.h"
#include "engine/render/ParticleSystem.h"

TIPTOE_COMPONENT(HostageModule, engine::Behaviour) {
  type.Field("m_Hostage", &HostageModule::m_Hostage);
  type.Field("m_GuardsA", &HostageModule::m_GuardsA);
  type.Field("m_GuardsB", &HostageModule::m_GuardsB);
  type.Field("m_GuardsABody", &HostageModule::m_GuardsABody);
  type.Field("m_GuardsBBody", &HostageModule::m_GuardsBBody);
  type.Field("m_CryEmoji", &HostageModule::m_CryEmoji);
}
