#pragma once
// A perspective camera looking along its object's +Z, with +Y up (left-handed).
// Screen points are in pixels with (0, 0) at the bottom-left corner and y upwards; their z is the
// distance in world units in front of the camera (negative behind it). Viewport points are the same
// as fractions of the screen (0..1).
//  - The screen size is the camera's pixel size, which the app sets when the window changes;
//    headless runs keep the phone's 1080 x 1920. Every conversion also takes an explicit size.
//  - Camera::main() is the first enabled camera, in order of enabling, whose object is tagged
//    "MainCamera"; null when there is none.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
 public:
  static Camera* main();

  // Vertical field of view in degrees, kept within (0, 179].
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance);
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float distance);
  const Color& backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  // Cameras draw in rising depth order.
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  void SetPixelSize(int width, int height);
  float aspect() const { return float(pixelWidth_) / float(pixelHeight_); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // The world point at screen (x, y) and distance z in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen, const Vector2& screenSize) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

  // A shake of the picture only: an offset in camera space (x right, y up) that the app adds to
  // the view it draws. The camera's object and every conversion here stay where they are, so the
  // game's camera moves (along z only) and its screen points are untouched.
  const Vector3& viewShake() const { return viewShake_; }
  void SetViewShake(const Vector3& offset) { viewShake_ = offset; }

  // For the app's drawing: world to camera space (+Z forward) and camera space to clip space
  // (OpenGL depth range -1..1).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix(float aspect) const;
  Matrix4 projectionMatrix() const { return projectionMatrix(aspect()); }

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  float depth_ = 0;
  int pixelWidth_ = 1080;
  int pixelHeight_ = 1920;
  Vector3 viewShake_{0, 0, 0};
};

}  // namespace engine
