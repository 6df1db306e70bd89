#pragma once
// Keeps a hint out of the way of the other instructions: its parts (m_Hints) show only while none of
// the listed objects (tutorials, the fork hint, the pre-game prompt, the level screens) is showing,
// so the player reads one instruction at a time and nothing sits over a level screen. It switches
// the parts, never the hint's own object, so whatever shows and hides the hint keeps doing so.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ExclusiveHint : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> m_Hints;
  std::vector<engine::Ref<engine::GameObject>> m_GivesWayTo;

  void LateUpdate() override;
};
