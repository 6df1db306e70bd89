#include "weapons/DestroyerPlayer.h"

#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(DestroyerPlayer, engine::Behaviour) { type.Field("m_SwitchEffect", &DestroyerPlayer::m_SwitchEffect); }
