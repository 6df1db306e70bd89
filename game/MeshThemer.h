#pragma once
// Paints a wall or crate mesh inside a module with its level's colour theme: before its first
// frame it takes the theme's HidingWalls or Crates material from the level root among its
// parents. The level root also paints every themer below it once it has chosen its theme, so a
// themer that starts first is painted all the same.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/ColorThemeData.h"

enum class ObjectType : int32_t { WALLS = 0, CRATE = 1 };

class MeshThemer : public engine::Behaviour {
 public:
  ObjectType m_Type = ObjectType::WALLS;  // scene data

  void Start() override;
  // Sets the shared material of this object's mesh renderer from the theme.
  void ApplyTheme(const ::ColorThemeData& i_ColorTheme);
};
