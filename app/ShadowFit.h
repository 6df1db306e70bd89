#pragma once
// Where a directional light's shadow map lies: an orthographic box seen from the light that holds
// the view frustum's first `reach` metres and reaches `casterMargin` metres further towards the
// light, so a caster standing outside the picture still throws its shadow into it. Pure arithmetic,
// shared by the shadow pass (the light's matrix) and the renderer (which objects cast).
#include "engine/core/Math.h"

namespace app {

struct ShadowFit {
  // The light's world-to-clip matrix (OpenGL clip volume); the box snaps to whole texels of a
  // `mapSize` map, so shadow edges do not crawl while the camera glides.
  static engine::Matrix4 LightViewProjection(const engine::Vector3& lightDirection,
                                             const engine::Matrix4& inverseViewProjection,
                                             const engine::Vector3& eye, float reach, float casterMargin,
                                             int mapSize);
};

}  // namespace app
