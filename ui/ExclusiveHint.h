#pragma once
// Keeps a standing hint out of the way of the other instructions: the hint shows only while none of
// the listed objects (tutorials, the pre-game prompt, the level screens) is showing, so the player
// reads one instruction at a time and nothing sits over a level screen.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ExclusiveHint : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_Hint;
  std::vector<engine::Ref<engine::GameObject>> m_GivesWayTo;

  void LateUpdate() override;
};
