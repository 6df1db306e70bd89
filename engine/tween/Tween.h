#pragma once
// Tweens: values of scene objects animated over time, advanced in phase 8 of every frame.
//
//   Tween::LocalMoveY(body, 0.5f, 1.0f).SetLoops(-1, LoopType::Restart).SetId(this);
//   Tween::Fade(label, 0.2f, 1.0f).SetUpdate(true);      // unaffected by Time::SetTimeScale
//   Tween::Scale(ray, ray->localScale(), 0.5f).From(Vector3(0)).OnComplete([this] { Stars(); });
//   Tween::Kill(this);                                     // everything tagged with this object
//
// Handles (Tween, Sequence) are small values (slot + generation); keep them freely, they read as
// inactive once their tween has completed or been killed, and every call on an inactive handle
// does nothing.
//  - A tween starts when it is made: its start value is read on its first advance (after its delay),
//    in the frame it was made in. Set its options in the same statement or at least the same frame.
//  - Every tween uses the default ease (OutQuad) unless SetEase says otherwise; punches and shakes
//    use Linear, as their shape is already an oscillation.
//  - Time is the scaled game time unless SetUpdate(true) asks for unscaled (real) time.
//  - The target given to a factory is the tween's target; its destruction kills the tween without
//    callbacks. SetLink(object) bounds a tween (a delayed call, say) by another object's life.
//  - Identifiers are integers, usually an object's InstanceId (SetId(this)). Kill(object) and
//    IsTweening(object) match tweens whose identifier is that object's or whose target it is;
//    the integer forms match identifiers only. Both look at top-level tweens, not at tweens nested
//    in sequences.
//  - Kill(..., complete = true) first moves finite tweens to their end, delivering their callbacks;
//    endless ones are killed where they stand.
//  - Callbacks may start and kill tweens, their own included.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Graphic;
class Image;
class Material;
class RectTransform;
class Rigidbody;
class Sequence;
class SpriteRenderer;
class Transform;
class TweenManager;
struct TweenRecord;

// What every handle can be asked and told.
class TweenHandle {
 public:
  // Alive: not yet completed or killed (a tween waiting for its delay is active).
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds played since the delay ended, loops included.
  float Elapsed() const;
  // One loop, or all loops (infinity when endless); the delay is not included.
  float Duration(bool includeLoops = true) const;

  void Kill(bool complete = false) const;
  // Jumps a finite tween to its end (callbacks included) and ends it; endless tweens ignore it.
  void Complete() const;
  // Moves to `seconds` after the delay (loops included) and pauses there, or plays on.
  void Goto(float seconds, bool andPlay = false) const;
  void Pause() const;
  void Play() const;

  bool operator==(const TweenHandle& other) const = default;

 protected:
  TweenHandle() = default;
  TweenHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  TweenRecord* Record() const;
  TweenManager* LiveManager() const;  // the manager holding this handle's record, null once it is gone

  void DoSetEase(Ease ease) const;
  void DoSetDelay(float seconds) const;
  void DoSetLoops(int count, LoopType type) const;
  void DoSetRelative(bool relative) const;
  void DoSetId(int64_t id) const;
  void DoSetId(const Object* owner) const;
  void DoSetUpdate(bool unscaled) const;
  void DoSetLink(const Object* object) const;
  void DoFrom() const;
  void DoFrom(const Vector4& value, int components) const;
  void DoOnStart(std::function<void()> fn) const;
  void DoOnUpdate(std::function<void()> fn) const;
  void DoOnStepComplete(std::function<void()> fn) const;
  void DoOnComplete(std::function<void()> fn) const;

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 = null handle

  friend class Sequence;
};

// Chainable settings, returning the handle they were called on (Tween or Sequence).
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  Self SetEase(Ease ease) const { return DoSetEase(ease), self(); }
  // Seconds before it starts (its start value is read then). Only before it starts.
  Self SetDelay(float seconds) const { return DoSetDelay(seconds), self(); }
  // `count` plays in all (-1 = endless, 0 or 1 = once).
  Self SetLoops(int count, LoopType type = LoopType::Restart) const { return DoSetLoops(count, type), self(); }
  // The end value is a change added to the start value (rotations: angles added to the start's).
  Self SetRelative(bool relative = true) const { return DoSetRelative(relative), self(); }
  Self SetId(int64_t id) const { return DoSetId(id), self(); }
  Self SetId(const Object* owner) const { return DoSetId(owner), self(); }
  // true: advance by unscaled (real) time.
  Self SetUpdate(bool unscaled) const { return DoSetUpdate(unscaled), self(); }
  // Killed silently when `object` is destroyed.
  Self SetLink(const Object* object) const { return DoSetLink(object), self(); }
  // Plays from the end value given to the factory to the current value, which is set at once.
  Self From() const { return DoFrom(), self(); }
  // Plays from `value` (set at once) to the end value. A number fills every animated component
  // (a uniform scale, an alpha, one axis); vectors fill theirs.
  Self From(float value) const { return DoFrom(Vector4(value), 1), self(); }
  Self From(const Vector2& value) const { return DoFrom(Vector4(value, 0, 0), 2), self(); }
  Self From(const Vector3& value) const { return DoFrom(Vector4(value, 0), 3), self(); }
  Self From(const Vector4& value) const { return DoFrom(value, 4), self(); }
  Self OnStart(std::function<void()> fn) const { return DoOnStart(std::move(fn)), self(); }
  Self OnUpdate(std::function<void()> fn) const { return DoOnUpdate(std::move(fn)), self(); }
  // After every loop, the last included.
  Self OnStepComplete(std::function<void()> fn) const { return DoOnStepComplete(std::move(fn)), self(); }
  Self OnComplete(std::function<void()> fn) const { return DoOnComplete(std::move(fn)), self(); }

 protected:
  using TweenHandle::TweenHandle;

 private:
  Self self() const { return static_cast<const Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;  // the null handle

  // ---- transforms (world or local position, rotation in Euler degrees, local scale) ----
  static Tween Move(Transform* target, const Vector3& to, float duration);
  static Tween MoveX(Transform* target, float to, float duration);
  static Tween MoveY(Transform* target, float to, float duration);
  static Tween MoveZ(Transform* target, float to, float duration);
  static Tween LocalMove(Transform* target, const Vector3& to, float duration);
  static Tween LocalMoveX(Transform* target, float to, float duration);
  static Tween LocalMoveY(Transform* target, float to, float duration);
  static Tween LocalMoveZ(Transform* target, float to, float duration);
  static Tween Rotate(Transform* target, const Vector3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween Rotate(Transform* target, const Quaternion& to, float duration);
  static Tween LocalRotate(Transform* target, const Vector3& toEuler, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* target, const Quaternion& to, float duration);
  // Turns to face `worldPoint` (as seen when the tween starts), about one axis only if constrained.
  static Tween LookAt(Transform* target, const Vector3& worldPoint, float duration,
                      AxisConstraint constraint = AxisConstraint::None, const Vector3& up = Vec3::up);
  static Tween Scale(Transform* target, const Vector3& to, float duration);
  static Tween Scale(Transform* target, float to, float duration);
  static Tween ScaleX(Transform* target, float to, float duration);
  static Tween ScaleY(Transform* target, float to, float duration);
  static Tween ScaleZ(Transform* target, float to, float duration);
  // Swings local position, scale or rotation (degrees) by `punch` and back (see PunchShake.h).
  static Tween PunchPosition(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  static Tween PunchScale(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                          float elasticity = 1);
  static Tween PunchRotation(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  // Shakes local position, scale or rotation (degrees) around its start, up to `strength` per axis.
  static Tween ShakePosition(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(Transform* target, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween ShakeRotation(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  // ---- UI ----
  static Tween MoveAnchored(RectTransform* target, const Vector2& to, float duration);
  static Tween MoveAnchoredX(RectTransform* target, float to, float duration);
  static Tween MoveAnchoredY(RectTransform* target, float to, float duration);
  static Tween MoveAnchored3D(RectTransform* target, const Vector3& to, float duration);
  // Images and texts.
  static Tween ColorTo(Graphic* target, const Vector4& to, float duration);
  static Tween Fade(Graphic* target, float alpha, float duration);
  static Tween Fill(Image* target, float amount, float duration);

  // ---- drawing ----
  // Materials: pass Renderer::material() to change one object only. A per-object copy ends the
  // tween when its renderer lets it go; assets live for the program.
  static Tween ColorTo(Material* target, const Vector4& to, float duration);
  static Tween Fade(Material* target, float alpha, float duration);
  static Tween ColorTo(SpriteRenderer* target, const Vector4& to, float duration);
  static Tween Fade(SpriteRenderer* target, float alpha, float duration);

  // ---- physics: moves a body through Rigidbody::MovePosition ----
  static Tween Move(Rigidbody* target, const Vector3& to, float duration);
  static Tween MoveX(Rigidbody* target, float to, float duration);
  static Tween MoveY(Rigidbody* target, float to, float duration);
  static Tween MoveZ(Rigidbody* target, float to, float duration);

  // ---- anything else ----
  // A number read through `getter` when the tween starts and written through `setter`.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  // Calls `call` after `delay` seconds (scaled unless SetUpdate(true)).
  static Tween DelayedCall(float delay, std::function<void()> call);

  // ---- by identifier or target; return how many tweens were affected ----
  using TweenHandle::Kill;  // tween.Kill(complete) on a handle
  static int Kill(const Object* idOrTarget, bool complete = false);
  static int Kill(int64_t id, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* idOrTarget);
  static bool IsTweening(int64_t id);
  // Top-level tweens alive now.
  static int ActiveCount();

 private:
  friend class Sequence;
  friend class TweenFactory;
  using TweenOptions<Tween>::TweenOptions;
};

}  // namespace engine
