#pragma once
// Internal: making the record behind a new Tween handle.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenFactory {
 public:
  // A new playing record aimed at `target`; a null handle (and no record) when target is null.
  static Tween Make(TweenKind kind, const Object* target, float duration, TweenRecord*& record);
  // A new playing record without a target object.
  static Tween Make(TweenKind kind, float duration, TweenRecord*& record);
};

}  // namespace engine
