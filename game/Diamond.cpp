#include "game/Diamond.h"

#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/render/MeshRenderer.h"

TIPTOE_COMPONENT(Diamond, engine::Behaviour) {
  type.Field("m_DiamondEffect", &Diamond::m_DiamondEffect);
  type.Field("m_Mesh", &Diamond::m_Mesh);
}

// The pickup (effect, sound, the icon flying to the counter) comes with the diamond counter.
void Diamond::AcquireDiamond() {}
