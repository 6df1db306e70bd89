#pragma once
// Copies of templates kept for reuse (the trail's marks, the dust of a turn). A returned copy is
// switched off instead of destroyed; the next Take of the same template switches it back on
// where it is needed, looking as a fresh copy would (its effects replay on enabling). Once the
// pool has grown to the most copies in use at once, taking creates nothing. Copies stay root
// objects in world space, whether in use or waiting.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
struct Template;
}

class TemplatePool {
 public:
  TemplatePool() = default;
  TemplatePool(const TemplatePool&) = delete;
  TemplatePool& operator=(const TemplatePool&) = delete;

  // An active copy of the template at the place, reused when one waits, else a new copy
  // (null when the template cannot be built).
  engine::GameObject* Take(const engine::Template* i_Template, const engine::Vector3& i_Position,
                           const engine::Quaternion& i_Rotation);
  // Same, turned as the template turns its copies.
  engine::GameObject* Take(const engine::Template* i_Template, const engine::Vector3& i_Position);
  // Switches a copy off and keeps it for reuse; an object this pool did not hand out is destroyed.
  void Return(engine::GameObject* i_Mark);
  // Destroys every copy, waiting or handed out.
  void DestroyAll();

  size_t WaitingCount() const;

 private:
  struct Kind {
    const engine::Template* source = nullptr;
    engine::Color spriteColor{1, 1, 1, 1};            // the colour a fresh copy's sprite starts with
    engine::Quaternion rotation{1, 0, 0, 0};          // the rotation a fresh copy starts with
    std::vector<engine::Ref<engine::GameObject>> waiting;
  };
  struct HandedOut {
    size_t kind = 0;
    engine::Ref<engine::GameObject> mark;
  };
  Kind& KindOf(const engine::Template* i_Template, size_t& o_Index);
  engine::GameObject* TakeAt(const engine::Template* i_Template, const engine::Vector3& i_Position,
                             const engine::Quaternion* i_Rotation);

  std::vector<Kind> m_Kinds;
  std::vector<HandedOut> m_HandedOut;
};
