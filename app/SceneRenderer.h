#pragma once
// Draws what the RenderWorld lists, camera by camera in depth order: opaque meshes nearest first,
// then transparent meshes, sprites and particles back to front. The first camera clears to its
// background colour; later ones draw over it with a fresh depth buffer. Up to 8 lights shade lit
// surfaces; a scene without any light gets a default sun, so it never shows as flat and dark.
#include <cstdint>
#include <string>
#include <vector>

#include "app/DrawOrder.h"
#include "app/GlProgram.h"
#include "app/MeshBuffers.h"
#include "app/ShadowMap.h"
#include "app/TextureCache.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class RenderWorld;
class Renderer;
class SpriteRenderer;
}  // namespace engine

namespace app {

class Frustum;

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(std::string& error);
  // Tells every camera the screen's pixel size, so the game's screen-point conversions match the
  // window before anything is drawn (the app calls it before each frame).
  static void FitCameras(engine::RenderWorld& world, int width, int height);
  // Draws one frame into the current framebuffer of `width` x `height` pixels.
  void Draw(engine::RenderWorld& world, int width, int height);
  // Shadows from the first directional light (or the default sun); on unless switched off, and off
  // for good when the driver gives no depth framebuffer.
  void SetShadows(bool on) { shadowsWanted_ = on; }
  bool shadows() const { return shadowsWanted_ && shadowsAvailable_; }

 private:
  struct Uniforms {
    GLint model, normalMatrix, viewProjection, uvTransform, color, lit, textured, texture, cameraPosition, ambient;
    GLint lightCount, lightPosition, lightDirection, lightColor;
    GLint worldToShadow, shadowLight, shadows, shadowMap, fogColor, fog, rim;
  };
  enum class ItemKind : uint8_t { Mesh, Sprite, Particles };
  struct Item {
    ItemKind kind;
    const void* object;
  };

  void DrawCamera(engine::RenderWorld& world, engine::Camera& camera, int width, int height, bool first);
  // Returns the direction the shadow-casting light shines, and sets its index for the shaders.
  engine::Vector3 UploadLights(engine::RenderWorld& world);
  void DrawShadowMap(const engine::Matrix4& lightViewProjection, int width, int height);
  // What the camera sees into the draw lists, and, given the light's box and direction, what casts
  // a shadow into the picture (also from outside it) into casters_.
  void Collect(engine::RenderWorld& world, const engine::Matrix4& view, const Frustum& frustum,
               const Frustum* shadowVolume, const engine::Vector3& sun);
  void DrawMesh(const engine::MeshRenderer& renderer);
  // The meshes whose material has a silhouette colour: that colour where they are hidden, then
  // the meshes themselves.
  void DrawSilhouetted();
  // Sets the mesh's transform uniforms; null when the mesh has nothing on the GPU.
  const GpuMesh* BindTransform(const engine::MeshRenderer& renderer);
  void DrawSprite(const engine::SpriteRenderer& renderer);
  void DrawParticles(const engine::ParticleSystem& effect);
  void ApplyMaterial(const engine::Material* material, bool forceUnlit);

  GlProgram program_;
  ShadowMap shadowMap_;
  bool shadowsWanted_ = true;
  bool shadowsAvailable_ = false;
  Uniforms u_{};
  MeshBuffers meshes_;
  TextureCache textures_;
  GpuMesh quad_;       // unit quad for sprites
  GpuMesh particles_;  // streamed every frame
  GLuint particleTexture_ = 0;
  std::vector<float> particleVertices_;
  std::vector<uint32_t> particleIndices_;
  size_t particleIndexCapacity_ = 0;

  std::vector<const engine::MeshRenderer*> casters_;  // this frame's shadow casters, seen or not
  std::vector<Item> items_;
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  std::vector<const engine::MeshRenderer*> silhouetted_;  // this frame's, drawn after the other opaque ones
  std::vector<engine::Camera*> cameras_;
  engine::Vector3 cameraRight_{1, 0, 0};
  engine::Vector3 cameraUp_{0, 1, 0};
  uint64_t frame_ = 0;
};

}  // namespace app
