#include "ui/ExclusiveHint.h"

#include <algorithm>

#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(ExclusiveHint, engine::Behaviour) {
  type.Field("m_Hint", &ExclusiveHint::m_Hint);
  type.Field("m_GivesWayTo", &ExclusiveHint::m_GivesWayTo);
}

// After the frame's updates, so a tutorial shown or a screen opened this frame already counts.
void ExclusiveHint::LateUpdate() {
  engine::GameObject* hint = m_Hint.Get();
  if (!hint) return;
  const bool otherShowing = std::any_of(m_GivesWayTo.begin(), m_GivesWayTo.end(), [](const auto& other) {
    return other && other->activeInHierarchy();
  });
  if (hint->activeSelf() == otherShowing) hint->SetActive(!otherShowing);
}
