#pragma once
// The six planes of what a camera sees, for skipping what lies wholly outside the picture (a level
// is a long chain of modules, most of it out of view at any time).
#include <array>

#include "engine/core/Math.h"
#include "engine/render/AxisAlignedBox.h"

namespace app {

class Frustum {
 public:
  // From a world-to-clip matrix with OpenGL's clip volume (-w..w on every axis).
  explicit Frustum(const engine::Matrix4& viewProjection);
  // False only when the box is certainly outside; boxes near a corner may pass.
  bool MayContain(const engine::AxisAlignedBox& box) const;

 private:
  std::array<engine::Vector4, 6> planes_;  // xyz normal pointing inwards, w offset
};

}  // namespace app
