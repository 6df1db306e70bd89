#pragma once
// A timeline of tweens and callbacks played as one tween (loops, ids, callbacks and unscaled time
// apply to the whole).
//
//   Sequence::Create()
//       .Append(Tween::MoveAnchoredY(icon, 100, 0.5f).SetRelative())
//       .Append(Tween::MoveAnchored(icon, Vector2(0), 0.5f).SetEase(Ease::Linear))
//       .Append(Tween::Scale(icon, 3, 0.25f))
//       .Join(Tween::Fade(image, 0, 0.15f).OnComplete([this] { Count(); }))
//       .SetUpdate(true);
//
//  - Append places a tween after the tweens and intervals so far; Join at the start of the item
//    added last; Insert at a time. AppendCallback calls where Append would place a tween;
//    InsertCallback calls at a time without moving where the next Append goes (the sequence lasts
//    at least until its last callback).
//  - Build it in one go: a sequence that has started (or is nested) takes no more items, and a
//    tween that has started or sits in another sequence cannot be added. Nested tweens play on the
//    sequence's clock; their delays count, their own SetUpdate does not, and an endless one plays once.
//  - Within one frame, items run in time order; at equal times in the order they were added.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;  // the null handle
  static Sequence Create();

  Sequence Append(const Tween& tween) const;
  Sequence Join(const Tween& tween) const;
  Sequence Insert(float at, const Tween& tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float at, std::function<void()> callback) const;

  // The same sequence as a plain handle (to nest it in another sequence).
  operator Tween() const { return Tween(slot_, generation_); }

 private:
  using TweenOptions<Sequence>::TweenOptions;
  void Place(const Tween& tween, double at, const char* operation) const;
  void PlaceCallback(std::function<void()> callback, double at) const;
};

}  // namespace engine
