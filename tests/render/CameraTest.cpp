/*
 * Checks how a camera maps world points to pixels and back, and which camera counts as the main
 * one. The fixture places a camera through its object's transform, and the expected values are
 * worked out by hand from the field of view and screen size. A further test compares the screen
 * mapping with the projection and view matrices, so that picking and drawing cannot drift apart.
 * In the mapped points z carries the depth along the view direction, which the way back needs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
class Cameras : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for every test. The main camera test relies on this,
  // as it expects to start with no camera at all.
  Runtime runtime;
  Camera* MakeCamera(const Vector3& position, const Vector3& euler, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
}  // namespace

TEST_F(Cameras, WorldPointsLandOnTheScreenInPixelsFromTheBottomLeft) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});  // fov 60, 1080 x 1920
  // Half the view height at distance 1, about 0.577, because 30 degrees is half the field of view.
  // At depth 10 the top edge is therefore 5.77 units up. Multiplying by the aspect, 0.5625, gives
  // the half width, so a point at half of that lands at 540 + 270 = 810 pixels.
  const float half = std::tan(glm::radians(30.0f));
  const float aspect = 1080.0f / 1920.0f;
  struct Case {
    const char* what;
    Vector3 world;
    Vector3 screen;
  } cases[] = {
      {"straight ahead", {0, 0, 10}, {540, 960, 10}},
      {"top edge", {0, 10 * half, 10}, {540, 1920, 10}},
      {"bottom-left corner", {-10 * half * aspect, -10 * half, 10}, {0, 0, 10}},
      {"right of centre, twice as far", {20 * half * aspect * 0.5f, 0, 20}, {810, 960, 20}},
      {"behind the camera", {0, 0, -5}, {540, 960, -5}},
  };
  for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.01f, c.what);
}

TEST_F(Cameras, FollowTheirObjectsPlacementAndAGivenScreenSize) {
  // Looking along +X (yaw 90) from 10 units up, tilted 0.
  Camera* cam = MakeCamera({0, 10, 0}, {0, 90, 0});
  ExpectNear(cam->WorldToScreenPoint({7, 10, 0}), {540, 960, 7}, 0.01f, "ahead along +X");
  ExpectNear(cam->WorldToScreenPoint({7, 10, 0}, {800, 600}), {400, 300, 7}, 0.01f, "own screen size");
  // +Z is to the camera's left when it faces +X in a left-handed world.
  EXPECT_LT(cam->WorldToScreenPoint({7, 10, 1}).x, 540);
  // Viewport coordinates run from 0 to 1 whatever the pixel size, so the centre stays at 0.5 while
  // the depth of 7 remains in world units.
  cam->SetPixelSize(720, 1280);
  ExpectNear(cam->WorldToViewportPoint({7, 10, 0}), {0.5f, 0.5f, 7}, 1e-5f, "viewport");
}

TEST_F(Cameras, ScreenPointsGoBackToTheSameWorldPoint) {
  Camera* cam = MakeCamera({3, 8, -12}, {35, 20, 0});
  cam->SetFieldOfView(45);
  for (const Vector3 p : {Vector3(0, 0, 0), Vector3(4, 1, 6), Vector3(-2, 3, 1)}) {
    const Vector3 screen = cam->WorldToScreenPoint(p);
    // The depth in screen.z picks one point on the ray through the pixel; without it the pixel
    // alone would not determine p.
    ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f, "round trip");
  }
}

TEST_F(Cameras, TheDrawingMatricesPutPointsWhereWorldToScreenSaysTheyAre) {
  Camera* cam = MakeCamera({1, 12, -20}, {30, -10, 0});
  const Matrix4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
  for (const Vector3 p : {Vector3(0, 0, 0), Vector3(5, 2, 10), Vector3(-3, 0, -4)}) {
    const Vector4 c = clip * Vector4(p, 1);
    const Vector3 screen = cam->WorldToScreenPoint(p);
    // Dividing by w gives -1 to 1 across the screen, which is moved to 0 to 1 and scaled to
    // pixels: 0 becomes 540 of 1080.
    EXPECT_NEAR((c.x / c.w + 1) * 0.5f * 1080, screen.x, 0.05f);
    EXPECT_NEAR((c.y / c.w + 1) * 0.5f * 1920, screen.y, 0.05f);
    EXPECT_GT(c.w, 0) << "points in front have positive depth";
    EXPECT_GE(c.z / c.w, -1.0f);
    EXPECT_LE(c.z / c.w, 1.0f);
  }
}

TEST_F(Cameras, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
  Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // The second camera was enabled while the first was off, so turning the first back on puts it
  // behind the second.
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), second) << "enabling order decides";
  Destroy(second->gameObject());
  // The step lets the destruction take effect before the main camera is asked for again.
  runtime.Step(0.02f);
  EXPECT_EQ(Camera::main(), first);
  (void)ui;
}
