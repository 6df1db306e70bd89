#include "app/Frustum.h"

namespace app {

Frustum::Frustum(const engine::Matrix4& m) {
  // Each plane is a sum or difference of the matrix's fourth row and one of the others.
  const engine::Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const engine::Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const engine::Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const engine::Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::MayContain(const engine::AxisAlignedBox& box) const {
  for (const engine::Vector4& p : planes_) {
    // The corner farthest along the plane's normal: if even it is outside, all of the box is.
    const engine::Vector3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                              p.z >= 0 ? box.max.z : box.min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
  }
  return true;
}

}  // namespace app
