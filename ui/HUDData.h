#pragma once
// One variant of the HUD's module-progress strip: the current and next level numbers at its
// ends and one slot per module, each slot carrying an image.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

struct HUDData {
  using TiptoeReflected = HUDData;
  engine::Ref<engine::Text> CurrentLevelText;
  engine::Ref<engine::Text> NextLevelText;
  std::vector<engine::Ref<engine::RectTransform>> Modules;
};
