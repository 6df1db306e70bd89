// The light's box for the shadow map holds what the camera sees and whatever stands between it and
// the sun, so a caster just outside the picture still throws its shadow into it; one whose shadow
// falls away from the picture is left out.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/Frustum.h"
#include "app/ShadowFit.h"

using engine::AxisAlignedBox;
using engine::Vector3;

namespace {

AxisAlignedBox Crate(const Vector3& at) { return {at - Vector3(0.5f), at + Vector3(0.5f)}; }

// Where a point lands in the shadow texture (0..1 on every axis inside the map).
Vector3 InMap(const engine::Matrix4& light, const Vector3& world) {
  const engine::Vector4 clip = light * engine::Vector4(world, 1.0f);
  return Vector3(clip) / clip.w * 0.5f + Vector3(0.5f);
}

TEST(ShadowFit, CastersOutsideThePictureButBetweenItAndTheSunCastIntoIt) {
  // The game's camera: 13.5 up and 21 back, pitched 32 degrees down, 38 degrees high, 9:16.
  const Vector3 eye(0, 13.5f, -21);
  const Vector3 forward(0, -std::sin(glm::radians(32.0f)), std::cos(glm::radians(32.0f)));
  const engine::Matrix4 view = glm::lookAtLH(eye, eye + forward, Vector3(0, 1, 0));
  const engine::Matrix4 viewProjection = glm::perspectiveLH_NO(glm::radians(38.0f), 9.0f / 16.0f, 0.3f, 200.0f) * view;
  const app::Frustum picture(viewProjection);
  const Vector3 sun = glm::normalize(Vector3(0.32f, -0.77f, 0.56f));  // down, ahead and to the right
  const engine::Matrix4 light =
      app::ShadowFit::LightViewProjection(sun, glm::inverse(viewProjection), eye, 75.0f, 30.0f, 1024);
  const app::Frustum lightBox(light);
  // What the renderer asks of a caster: inside the light's box, its shadow reaching the picture.
  auto casts = [&](const AxisAlignedBox& box) {
    return lightBox.MayContain(box) && picture.MayContain(app::ShadowFit::ShadowOf(box, sun, -0.5f, 30.0f));
  };

  const Vector3 floor(-4, 0, 6);  // a spot of floor near the left edge of the picture
  ASSERT_TRUE(picture.MayContain(Crate(floor)));
  struct Case {
    Vector3 at;
    bool inPicture, casts;
    const char* what;
  };
  const Case cases[] = {
      {floor, true, true, "in the picture"},
      {floor - sun * 6.0f, false, true, "off the left edge, its shadow on the spot"},
      {floor - sun * 25.0f, false, true, "high up towards the sun"},
      {floor - sun * 80.0f, false, false, "beyond the margin towards the sun"},
      {floor + Vector3(-100, 0, 0), false, false, "far to the left: its shadow misses the picture"},
      {floor + Vector3(0, 0, 104), false, false, "far beyond the top of the picture"},
      {Vector3(9, 0.5f, 6), false, false, "off the right edge: its shadow falls further right"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(picture.MayContain(Crate(c.at)), c.inPicture) << c.what;
    EXPECT_EQ(casts(Crate(c.at)), c.casts) << c.what;
  }
  // The spot's own depth in the map lies behind a caster above it on the sun's line.
  const Vector3 spot = InMap(light, floor), above = InMap(light, floor - sun * 6.0f);
  for (float v : {spot.x, spot.y, spot.z, above.z}) {
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
  EXPECT_NEAR(spot.x, above.x, 1e-3f);
  EXPECT_NEAR(spot.y, above.y, 1e-3f);
  EXPECT_LT(above.z, spot.z);
}

}  // namespace
