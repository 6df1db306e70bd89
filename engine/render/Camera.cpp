/*
 * Converts points between world and screen space and keeps enabled cameras listed in the
 * RenderWorld, where main() searches for the tagged one. Both directions use the object's position
 * and rotation plus the tangent of half the field of view, so they undo each other for the same
 * screen size. Depth travels along in z, which the way back needs to scale x and y.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera* Camera::main() {
  for (const Ref<Camera>& c : RenderWorld::Current().cameras())
    if (Camera* camera = c.Get(); camera && camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

// The limits keep the tangent of the half angle finite and above zero; the projections divide by
// it.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f); }
void Camera::SetNearClipPlane(float distance) { near_ = std::max(distance, 0.001f); }
void Camera::SetFarClipPlane(float distance) { far_ = std::max(distance, near_ + 0.001f); }

// At least one pixel each way, since aspect() and the viewport conversions divide by these.
void Camera::SetPixelSize(int width, int height) {
  pixelWidth_ = std::max(width, 1);
  pixelHeight_ = std::max(height, 1);
}

Matrix4 Camera::worldToCameraMatrix() const {
  // Position and rotation only: a scaled camera object does not stretch the picture.
  const Transform* t = transform();
  // Rightmost applies first: move the camera to the origin, then undo its rotation. An unrotated
  // camera at (0, 0, -10) sees the world origin at (0, 0, 10).
  return glm::mat4_cast(glm::inverse(t->rotation())) * glm::translate(Matrix4(1.0f), -t->position());
}

Matrix4 Camera::projectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

namespace {
Vector2 SafeSize(const Vector2& size) { return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)}; }
}  // namespace

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return WorldToScreenPoint(world, Vector2(float(pixelWidth_), float(pixelHeight_)));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const {
  const Vector2 size = SafeSize(screenSize);
  const Vector3 p = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // A point in the camera's own plane has no projection; nudge it off so the result stays finite.
  const float depth = std::abs(p.z) < 1e-6f ? (p.z < 0 ? -1e-6f : 1e-6f) : p.z;
  // Dividing by depth and by the half extent of the view maps the visible range to -1..1. At 1080
  // x 1920, a point straight ahead gives 0, 0 and lands on (540, 960).
  const float ndcX = p.x / (depth * tanHalf * (size.x / size.y));
  const float ndcY = p.y / (depth * tanHalf);
  // Returns the true p.z, not the nudged depth. Points behind the camera come out mirrored in x
  // and y, so callers must check the sign of z.
  return {(ndcX + 1) * 0.5f * size.x, (ndcY + 1) * 0.5f * size.y, p.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 s = WorldToScreenPoint(world);
  return {s.x / float(pixelWidth_), s.y / float(pixelHeight_), s.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ScreenToWorldPoint(screen, Vector2(float(pixelWidth_), float(pixelHeight_)));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, const Vector2& screenSize) const {
  const Vector2 size = SafeSize(screenSize);
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  const float ndcX = screen.x / size.x * 2 - 1;
  const float ndcY = screen.y / size.y * 2 - 1;
  // The half extents grow in proportion to distance, hence the factor screen.z; at z = 0 every
  // screen point gives the camera's own position.
  const Vector3 local(ndcX * tanHalf * (size.x / size.y) * screen.z, ndcY * tanHalf * screen.z, screen.z);
  const Transform* t = transform();
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  return ScreenToWorldPoint(Vector3(viewport.x * float(pixelWidth_), viewport.y * float(pixelHeight_), viewport.z));
}

// Unlike OnDisable, this may run when no runtime or RenderWorld exists, so both are checked first.
Camera::~Camera() {
  if (Runtime::HasCurrent())
    if (RenderWorld* world = Runtime::Current().Module<RenderWorld>()) world->Remove(this);
}

void Camera::OnEnable() { RenderWorld::Current().Add(this); }
void Camera::OnDisable() { RenderWorld::Current().Remove(this); }

// Registered with their setters, so values written through these properties pass the clamps.
TIPTOE_COMPONENT(Camera, Behaviour) {
  type.Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView);
  type.Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane);
  type.Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane);
  type.Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor);
  type.Property("depth", &Camera::depth, &Camera::SetDepth);
}

}  // namespace engine
