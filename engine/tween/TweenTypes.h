#pragma once
// Small enumerations of the tween vocabulary.
namespace engine {

// What a tween does at the end of each loop.
enum class LoopType {
  Restart,      // jump back to the start value and play again
  Yoyo,         // play backwards, then forwards again
  Incremental,  // carry on from the end value by the same change each loop
};

// How a rotation tween turns towards its end value.
enum class RotateMode {
  Fast,           // the shortest way to the end orientation (never more than 180 degrees)
  FastBeyond360,  // through the Euler angles as given: (0, 720, 0) turns twice
  LocalAxisAdd,   // the angles are added to the start orientation about the object's own axes
  WorldAxisAdd,   // the angles are added about the parent's (world's, at the root) axes
};

// A look-at tween that turns about one axis only.
enum class AxisConstraint { None, X, Y, Z };

}  // namespace engine
