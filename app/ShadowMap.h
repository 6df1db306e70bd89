#pragma once
// One directional light's shadow map: a depth texture rendered from the light over the part of the
// view that matters (the box of app/ShadowFit), then sampled by the scene program with a filtered
// tap for soft edges.
#include <epoxy/gl.h>

#include <string>

#include "app/GlProgram.h"
#include "app/MeshBuffers.h"
#include "engine/core/Math.h"

namespace app {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False (with the reason) when the driver cannot give a depth framebuffer; the scene then draws
  // without shadows.
  bool Init(int size, std::string& error);
  // Binds the depth target and its program for the light's box (app/ShadowFit).
  void Begin(const engine::Matrix4& lightViewProjection);
  void DrawCaster(const engine::Matrix4& model, const GpuMesh& mesh) const;
  // Back to the default framebuffer and the screen's viewport.
  void End(int width, int height) const;

  // World to shadow-texture coordinates (0..1 in x, y and depth).
  const engine::Matrix4& worldToShadow() const { return worldToShadow_; }
  GLuint texture() const { return depth_; }
  int size() const { return size_; }

 private:
  GlProgram program_;
  GLint uLightModel_ = -1;
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
  int size_ = 0;
  engine::Matrix4 lightViewProjection_{1.0f};
  engine::Matrix4 worldToShadow_{1.0f};
};

}  // namespace app
