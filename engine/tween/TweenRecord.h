#pragma once
// Internal: the pooled state of one tween, sequence or delayed call. Only the tween module reads
// this; game code holds Tween / Sequence handles.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Material;

enum class TweenKind : uint8_t {
  DelayedCall,
  Sequence,
  // transforms
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  LookAt,
  LocalScale,
  PunchPosition,
  PunchRotation,
  PunchScale,
  ShakePosition,
  ShakeRotation,
  ShakeScale,
  // UI
  AnchoredPosition,  // x, y of the anchored position; z of the 3D anchored position
  GraphicColor,
  ImageFill,
  // drawing
  MaterialColor,
  SpriteColor,
  // physics
  RigidbodyPosition,
  // any value reached through a getter and a setter
  Float,
};

inline constexpr uint32_t kNoTweenSlot = std::numeric_limits<uint32_t>::max();

// Which components of the animated vector a tween drives (per-axis moves, alpha-only fades).
enum TweenMask : uint8_t { kMaskX = 1, kMaskY = 2, kMaskZ = 4, kMaskW = 8, kMaskXYZ = 7, kMaskXY = 3, kMaskAll = 15 };

// Which callbacks a record holds, so that playback reads a flag, not each function object.
enum TweenCallbackBits : uint8_t {
  kHasOnStart = 1, kHasOnUpdate = 2, kHasOnStepComplete = 4, kHasOnComplete = 8, kHasAction = 16
};

struct SequenceItem {
  double at = 0;                  // position on the sequence's timeline, seconds
  uint32_t child = kNoTweenSlot;  // a nested tween, or
  std::function<void()> callback; // a callback
};

// The plain values of a record: copied in one go when a finished record is cleared for reuse.
struct TweenValues {
  uint32_t generation = 1;
  bool inUse = false;
  bool killed = false;
  bool started = false;    // start values captured, OnStart delivered
  bool completed = false;  // reached its end (children of sequences can be rewound)
  bool playing = true;
  bool unscaled = false;
  bool relative = false;
  bool fromSet = false;        // the start value was given: keep it
  bool endIsQuaternion = false;
  bool isChild = false;        // nested in a sequence, which drives its clock
  bool dropped = false;        // nested and stopped (killed, or its target gone): skipped, freed with the sequence
  bool hasId = false;
  bool hasLink = false;
  bool materialTracked = false;
  bool snapping = false;
  bool fadeOut = true;
  bool plainTransform = false;  // the target is a Transform, not a kind of it (set when a rotation starts)
  TweenKind kind = TweenKind::DelayedCall;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  AxisConstraint axisConstraint = AxisConstraint::None;
  uint8_t mask = kMaskAll;
  uint8_t callbacks = 0;  // TweenCallbackBits of the functions set below

  int loops = 1;  // -1 = endless
  int loopIndex = 0;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;  // since it was created, delay included
  int createdFrame = 0;

  // The scene object animated (killed with it) and an optional object whose life bounds the tween.
  uint32_t targetSlot = 0, targetGeneration = 0;

  // Values: vectors and colours in start/end, orientations in qStart/qEnd. `aux` holds the up
  // vector of look-at tweens and the punch or shake vector. (What a frame reads comes first.)
  Vector4 start{0.0f}, end{0.0f};
  Quaternion qStart{1, 0, 0, 0}, qEnd{1, 0, 0, 0};
  Vector3 aux{0.0f};

  // Worked out once a tween, so that a frame costs one sine and cosine:
  //  - Euler angles that change on one axis only (FastBeyond360, LocalAxisAdd, WorldAxisAdd), when
  //    the rotation starts: turnBefore * (turnAxis turned by turnFrom..turnTo) * turnMiddle *
  //    turnAfter, the factors of EulerToQuaternion in its own order;
  //  - the shortest way (Fast, LookAt), at the first frame between its ends: qStart * (turnAxis
  //    turned by turnTo x along), the axis and angle from qStart to qEnd.
  enum class Turn : uint8_t { Unplanned, OneAxis, Shortest, Still };  // Still: qStart = qEnd
  Turn turn = Turn::Unplanned;
  uint8_t turnFactors = 0;  // bits 0, 1, 2: turnBefore, turnMiddle, turnAfter are not the identity
  float turnFrom = 0, turnTo = 0;  // degrees (OneAxis), radians (Shortest)
  Vector3 turnAxis{0, 1, 0};
  Quaternion turnBefore{1, 0, 0, 0}, turnMiddle{1, 0, 0, 0}, turnAfter{1, 0, 0, 0};

  int64_t id = 0;
  InstanceId targetInstance = 0;
  uint32_t linkSlot = 0, linkGeneration = 0;
  Material* material = nullptr;

  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  uint32_t seed = 0;

  // Sequences: where playback is on the timeline.
  double lastInsertAt = 0;
  double appendAt = 0;   // where Append puts the next tween: the end of the tweens and intervals
  double position = -1;  // -1 = before the start of the current loop
  uint32_t parent = kNoTweenSlot;

  bool Stopped() const { return killed || dropped; }
  bool IsEndless() const { return loops < 0; }
  int LoopCount() const { return loops < 0 ? std::numeric_limits<int>::max() : (loops < 1 ? 1 : loops); }
  // Delay and every loop; infinite for endless tweens.
  double FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return double(delay) + double(duration) * double(LoopCount());
  }
  bool IsRotation() const {
    return kind == TweenKind::Rotation || kind == TweenKind::LocalRotation || kind == TweenKind::LookAt ||
           kind == TweenKind::PunchRotation || kind == TweenKind::ShakeRotation;
  }
  // Rotations read and written in the parent's space; the others in the world's.
  bool IsLocalRotation() const {
    return kind == TweenKind::LocalRotation || kind == TweenKind::PunchRotation || kind == TweenKind::ShakeRotation;
  }
};
static_assert(std::is_trivially_copyable_v<TweenValues>);

// The values first (a frame reads the first few cache lines), then what owns memory: function
// objects, the tracked material and a sequence's timeline (sorted when it starts).
struct alignas(64) TweenRecord : TweenValues {
  std::weak_ptr<Material> materialLife;
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> action;  // the call of a delayed call
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  std::vector<SequenceItem> items;
};

}  // namespace engine
