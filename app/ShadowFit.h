#pragma once
// Where a directional light's shadow map lies: an orthographic box seen from the light that holds
// the view frustum's first `reach` metres and reaches `casterMargin` metres further towards the
// light, so a caster standing outside the picture still throws its shadow into it; and the room a
// caster's shadow takes, to tell which of them can darken the picture. Pure arithmetic, shared by
// the shadow pass (the light's matrix) and the renderer (which objects cast).
#include "engine/core/Math.h"
#include "engine/render/AxisAlignedBox.h"

namespace app {

struct ShadowFit {
  // The light's world-to-clip matrix (OpenGL clip volume); the box snaps to whole texels of a
  // `mapSize` map, so shadow edges do not crawl while the camera glides.
  static engine::Matrix4 LightViewProjection(const engine::Vector3& lightDirection,
                                             const engine::Matrix4& inverseViewProjection,
                                             const engine::Vector3& eye, float reach, float casterMargin,
                                             int mapSize);
  // The caster's box stretched along the light down to `floorHeight` (at most `longest` metres,
  // for a low sun): where it and its shadow on the floor, or on anything above it, can be.
  static engine::AxisAlignedBox ShadowOf(const engine::AxisAlignedBox& caster, const engine::Vector3& lightDirection,
                                         float floorHeight, float longest);
};

}  // namespace app
