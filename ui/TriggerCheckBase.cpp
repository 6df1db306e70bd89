/*
 * Turns trigger callbacks into a switch with on and off callbacks. Enter and stay both lead to
 * Entered, which acts only while the switch is off; exit acts only while it is on.
 */
#include "ui/TriggerCheckBase.h"

#include <algorithm>
#include <charconv>

#include "engine/physics/Collider.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(TriggerCheckBase, engine::Behaviour) {
  type.Field("TagsToCheck", &TriggerCheckBase::TagsToCheck);
  type.Field("IsActive", &TriggerCheckBase::IsActive);
}

// Compares without building strings: trigger calls come every physics step.
bool TriggerCheckBase::Matches(const engine::Collider& other) const {
  const std::string& tag = other.gameObject()->tag();
  int number = 0;
  const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), number);
  // The whole tag has to be a number: "3" passes, while "3a", "Player" and an empty tag don't
  // match.
  if (error != std::errc() || end != tag.data() + tag.size()) return false;
  return std::find(TagsToCheck.begin(), TagsToCheck.end(), eTags(number)) != TagsToCheck.end();
}

void TriggerCheckBase::Entered(engine::Collider& other) {
  // The flag is tested first, so the stay calls of every physics step end here without parsing a
  // tag.
  if (IsActive || !Matches(other)) return;
  IsActive = true;
  engine::GameObject* object = other.gameObject();
  // An object can already be listed: if A is recorded and B leaves, the switch goes off with A
  // still in the list, and A's next stay call comes through here again.
  if (std::find(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(), engine::Ref<engine::GameObject>(object)) ==
      ObjectsInsideTrigger.end())
    ObjectsInsideTrigger.emplace_back(object);
  if (OnIsActive) OnIsActive();
}

void TriggerCheckBase::OnTriggerExit(engine::Collider& other) {
  if (!IsActive || !Matches(other)) return;
  IsActive = false;
  const engine::Ref<engine::GameObject> object(other.gameObject());
  const auto it = std::find(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(), object);
  // The leaving object may never have been recorded, if it entered while the switch was already
  // on.
  if (it != ObjectsInsideTrigger.end()) ObjectsInsideTrigger.erase(it);
  if (OnIsNotActive) OnIsNotActive();
}

}  // namespace QuorvaneSDKSlim
