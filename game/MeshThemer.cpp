/*
 * Gives a wall or crate mesh its level's theme material, from Start or whenever ApplyTheme is
 * called from outside.
 */
#include "game/MeshThemer.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "game/LevelModifier.h"

TIPTOE_ENUM(ObjectType, {{"WALLS", 0}, {"CRATE", 1}});

TIPTOE_COMPONENT(MeshThemer, engine::Behaviour) { type.Field("m_Type", &MeshThemer::m_Type); }

void MeshThemer::Start() {
  // With no level root above, or no theme chosen yet, the mesh keeps its material until a later
  // ApplyTheme.
  LevelModifier* level = GetComponentInParent<LevelModifier>();
  if (level && level->HasColorTheme()) ApplyTheme(level->ColorThemeData());
}

void MeshThemer::ApplyTheme(const ::ColorThemeData& i_ColorTheme) {
  // Any type other than WALLS takes the crate material.
  engine::Material* material = m_Type == ObjectType::WALLS ? i_ColorTheme.HidingWalls : i_ColorTheme.Crates;
  // A theme without this material leaves the mesh as its template made it.
  if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && material) renderer->SetSharedMaterial(material);
}
