#pragma once
// An on/off switch driven by tagged colliders in its trigger volume. The first matching collider
// to enter (or stay) switches it on and is recorded; the first one recorded or not to leave
// switches it off, even with another still inside.
// A collider matches when its object's tag is the name of one of TagsToCheck. eTags names no
// values, so a tag matches when it spells the entry's number ("3").
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace QuorvaneSDKSlim {

enum class eTags : int {};

class TriggerCheckBase : public engine::Behaviour {
 public:
  std::vector<eTags> TagsToCheck;
  bool IsActive = false;
  std::function<void()> OnIsActive;     // may be empty
  std::function<void()> OnIsNotActive;  // may be empty
  std::vector<engine::Ref<engine::GameObject>> ObjectsInsideTrigger;

  void OnTriggerEnter(engine::Collider& other) override { Entered(other); }
  void OnTriggerStay(engine::Collider& other) override { Entered(other); }
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Matches(const engine::Collider& other) const;
  void Entered(engine::Collider& other);
};

}  // namespace QuorvaneSDKSlim
