#include "ui/ExclusiveHint.h"

#include <algorithm>

#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(ExclusiveHint, engine::Behaviour) {
  type.Field("m_Hints", &ExclusiveHint::m_Hints);
  type.Field("m_GivesWayTo", &ExclusiveHint::m_GivesWayTo);
}

// After the frame's updates, so a tutorial shown or a screen opened this frame already counts.
void ExclusiveHint::LateUpdate() {
  const bool otherShowing = std::any_of(m_GivesWayTo.begin(), m_GivesWayTo.end(), [](const auto& other) {
    return other && other->activeInHierarchy();
  });
  for (const auto& part : m_Hints)
    if (part && part->activeSelf() == otherShowing) part->SetActive(!otherShowing);
}
