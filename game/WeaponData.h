/*
 * Plain record of a text and a template pointer that it never frees.
 */
#pragma once
#include <string>

namespace engine {
struct Template;
}

struct WeaponData {
  using TiptoeReflected = WeaponData;
  std::string Description;
  engine::Template* Prefab = nullptr;
};
