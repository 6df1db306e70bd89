/*
 * Works out the light's orthographic matrix around the near part of the view, and the box that a
 * caster and its shadow sweep through. Neither function keeps state, and both normalise the light
 * direction, so it may have any length but zero. The matrix comes from the frustum's eight
 * corners, bounded in light space and snapped to the texel grid.
 */
#include "app/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace app {

engine::Matrix4 ShadowFit::LightViewProjection(const engine::Vector3& lightDirection,
                                               const engine::Matrix4& inverseViewProjection,
                                               const engine::Vector3& eye, float reach, float casterMargin,
                                               int mapSize) {
  const engine::Vector3 dir = glm::normalize(lightDirection);
  // lookAt needs an up vector that is not parallel to the view direction, so a light within about
  // 8 degrees of vertical uses z instead.
  const engine::Vector3 up = std::fabs(dir.y) > 0.99f ? engine::Vector3(0, 0, 1) : engine::Vector3(0, 1, 0);
  const engine::Matrix4 lightView = glm::lookAt(engine::Vector3(0), dir, up);
  engine::Vector3 lo(1e30f), hi(-1e30f);
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2)
      for (int z = -1; z <= 1; z += 2) {
        // A corner of the clip cube taken back to the world; the division by w undoes the
        // perspective.
        const engine::Vector4 h = inverseViewProjection * engine::Vector4(float(x), float(y), float(z), 1.0f);
        engine::Vector3 corner = engine::Vector3(h) / h.w;
        // The far corners stop at `reach`: past it shadows are too small to matter.
        const engine::Vector3 ray = corner - eye;
        const float length = glm::length(ray);
        // With a reach of 40, a corner 100 away moves to 0.4 of its ray, in the same direction.
        if (length > reach) corner = eye + ray * (reach / length);
        const engine::Vector3 inLight = engine::Vector3(lightView * engine::Vector4(corner, 1.0f));
        lo = glm::min(lo, inLight);
        hi = glm::max(hi, inLight);
      }
  // The longer side sets the texel size for both axes, so texels are square: a 50 by 30 box on a
  // 1000 texel map gives 0.05, and a low edge at 3.12 snaps to 3.10.
  const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / float(std::max(mapSize, 1));
  if (texel > 0) {
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
    hi.x = lo.x + texel * float(mapSize);
    hi.y = lo.y + texel * float(mapSize);
  }
  // The light looks down -z of its view: near is -(hi.z), pulled back for casters behind the box.
  return glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - casterMargin, -lo.z) * lightView;
}

engine::AxisAlignedBox ShadowFit::ShadowOf(const engine::AxisAlignedBox& caster, const engine::Vector3& lightDirection,
                                           float floorHeight, float longest) {
  const engine::Vector3 dir = glm::normalize(lightDirection);
  const float drop = caster.max.y - floorHeight;
  // A drop of 3 with dir.y at -0.6 takes a length of 5. A level or rising light never meets the
  // floor and gets `longest`; a caster wholly below the floor gets 0.
  const float length = dir.y < 0 ? std::min(longest, std::max(drop, 0.0f) / -dir.y) : longest;
  engine::AxisAlignedBox swept = caster;
  swept.Encapsulate(caster.min + dir * length);
  swept.Encapsulate(caster.max + dir * length);
  return swept;
}

}  // namespace app
