#include "player/AttackArea.h"

#include "engine/data/Reflection.h"
#include "engine/data/Template.h"

TIPTOE_COMPONENT(AttackArea, engine::Behaviour) { type.Field("m_ZoneEffect", &AttackArea::m_ZoneEffect); }
