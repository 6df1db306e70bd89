/*
 * Turns the world's cameras, lights and renderers into OpenGL draw calls, one full pass per
 * camera. Init builds the program and the streamed meshes once, and must succeed before Draw. Each
 * pass uploads the lights, lets Collect sort what is visible into index lists over items_, fills
 * the shadow map for the first camera, then draws opaque, silhouetted and transparent items in
 * that order. The draw helpers share the bound program, texture unit 0 and the depth and blend
 * state, so whoever changes one of these puts it back. Everything here, the destructor included,
 * needs the GL context current.
 */
#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/Frustum.h"
#include "app/ShadowFit.h"
#include "app/Shaders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace app {

namespace {

// Size of the arrays UploadLights fills; lights after the eighth live one in the world's list are
// left out.
constexpr int kMaxLights = 8;
constexpr float kAmbient = 0.45f;         // share of a lit surface's colour seen without any light
constexpr int kShadowMapSize = 1024;
constexpr float kShadowReach = 75.0f;     // metres of the view that get shadows: a module and a bit
constexpr float kShadowCasterMargin = 30.0f;  // casters this far beyond the view towards the sun still cast
constexpr float kShadowFloor = -0.5f;         // levels' floors are at 0; a little lower for holes
constexpr float kFogStart = 55.0f;        // the far haze, from the eye: past the framed module
constexpr float kFogEnd = 120.0f;
constexpr uint64_t kKeepUnusedFrames = 300;  // GPU copies of things not drawn this long are freed
const engine::Vector3 kDefaultSunEuler{50, 30, 0};
// Nine floats, 36 bytes: position (3), texture coordinates (2), colour (4). The quad data in Init
// and the writer in DrawParticles must keep this order.
constexpr GLsizei kVertexStride = 9 * sizeof(float);

// Mesh texture coordinates count from the bottom; textures are uploaded top row first.
constexpr engine::Vector4 kMeshUv{1, -1, 0, 1};

// Records the layout in the bound vertex array and ties it to the buffer now on GL_ARRAY_BUFFER,
// so both must be bound before the call.
void DescribeVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(5 * sizeof(float)));
}

GpuMesh MakeStreamingMesh() {
  GpuMesh m;
  glGenVertexArrays(1, &m.vertexArray);
  glGenBuffers(1, &m.vertexBuffer);
  glGenBuffers(1, &m.indexBuffer);
  glBindVertexArray(m.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  DescribeVertexLayout();
  // The index buffer binding is part of the vertex array's state, so it has to be made while the
  // array is bound. GL_ARRAY_BUFFER is not: the new vertex buffer is still bound there on return,
  // which Init relies on.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBindVertexArray(0);
  return m;
}

void FreeMesh(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vertexArray);
  glDeleteBuffers(1, &m.vertexBuffer);
  glDeleteBuffers(1, &m.indexBuffer);
  // Forgets the deleted names, so the struct can't be used to draw with them or delete them again.
  m = {};
}

// A soft round dot: particles without a texture of their own look like puffs, not squares.
GLuint MakeParticleTexture() {
  constexpr int kSize = 32;
  std::vector<uint8_t> pixels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Measures from pixel centres, so the dot is symmetric: x = 0 gives -0.96875 and x = 31
      // gives +0.96875.
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      uint8_t* p = &pixels[size_t(y * kSize + x) * 4];
      // White throughout, so the particle's own colour decides the tint and only alpha carries the
      // shape.
      p[0] = p[1] = p[2] = 255;
      // The factor 1.6 makes a solid core: alpha is full up to r = 0.375, then falls evenly to 0
      // at the rim. At r = 0.5 it is 0.5 * 1.6 * 255 = 204.
      p[3] = uint8_t(std::lround(255 * std::min(1.0f, a * 1.6f)));
    }
  return UploadTexture(kSize, kSize, pixels.data());
}

// Gives the signed view-space z that both sort lists use as their depth, not a distance from the
// eye.
float ViewDepth(const engine::Matrix4& view, const engine::Vector3& world) {
  return (view * engine::Vector4(world, 1.0f)).z;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  FreeMesh(quad_);
  FreeMesh(particles_);
  if (particleTexture_) glDeleteTextures(1, &particleTexture_);
}

// Only a program that fails to build makes this return false; without a shadow map the scene still
// draws.
bool SceneRenderer::Init(std::string& error) {
  if (!program_.Build(shaders::kSceneVertex, shaders::kSceneFragment, "scene program", error)) return false;
  const GlProgram& p = program_;
  // Filled by position, so this order must match the fields of Uniforms exactly. They are all
  // GLint, and a swapped pair would still compile.
  u_ = {p.Uniform("uModel"),          p.Uniform("uNormalMatrix"),   p.Uniform("uViewProjection"),
        p.Uniform("uUvTransform"),
        p.Uniform("uColor"),          p.Uniform("uLit"),            p.Uniform("uTextured"),
        p.Uniform("uTexture"),
        p.Uniform("uCameraPosition"), p.Uniform("uAmbient"),        p.Uniform("uLightCount"),
        p.Uniform("uLightPosition"),  p.Uniform("uLightDirection"), p.Uniform("uLightColor"),
        p.Uniform("uWorldToShadow"),  p.Uniform("uShadowLight"),    p.Uniform("uShadows"),
        p.Uniform("uShadowMap"),      p.Uniform("uFogColor"),
        p.Uniform("uFog"),            p.Uniform("uRim")};
  // The message is dropped on purpose of the result alone: a failure just leaves shadows() false
  // for good.
  std::string shadowError;
  shadowsAvailable_ = shadowMap_.Init(kShadowMapSize, shadowError);

  // The unit quad of sprites: (0, 0) to (1, 1) on XY, texture rows from the top.
  quad_ = MakeStreamingMesh();
  // Each corner is position, texture coordinates, colour. v is 1 at y = 0 and 0 at y = 1, because
  // the first uploaded row is the top of the picture.
  const float quad[] = {0, 0, 0, 0, 1, 1, 1, 1, 1,  1, 0, 0, 1, 1, 1, 1, 1, 1,
                        1, 1, 0, 1, 0, 1, 1, 1, 1,  0, 1, 0, 0, 0, 1, 1, 1, 1};
  const uint32_t quadIndices[] = {0, 1, 2, 0, 2, 3};
  glBindVertexArray(quad_.vertexArray);
  // Goes to quad_'s vertex buffer, still bound since MakeStreamingMesh; binding the vertex array
  // does not bind it. The upload therefore has to come before particles_ is made, which binds
  // another buffer.
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
  glBindVertexArray(0);
  quad_.indexCount = 6;

  particles_ = MakeStreamingMesh();
  particleTexture_ = MakeParticleTexture();
  textures_.White();
  return true;
}

// Touches only the cameras whose size differs. DrawCamera repeats the check, so a camera enabled
// after this call still draws at the right size.
void SceneRenderer::FitCameras(engine::RenderWorld& world, int width, int height) {
  for (const auto& ref : world.cameras())
    if (engine::Camera* c = ref.Get(); c && (c->pixelWidth() != width || c->pixelHeight() != height))
      c->SetPixelSize(width, height);
}

// The frame number advances first, since every cache lookup below stamps its entry with it and the
// sweep measures age by it.
void SceneRenderer::Draw(engine::RenderWorld& world, int width, int height) {
  ++frame_;
  glViewport(0, 0, width, height);
  cameras_.clear();
  for (const auto& ref : world.cameras())
    if (engine::Camera* c = ref.Get()) cameras_.push_back(c);
  // Rising depth; cameras of equal depth keep the order they were enabled in. They are few, and an
  // insertion sort needs no scratch memory (stable_sort takes some every frame).
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j) std::swap(cameras_[j], cameras_[j - 1]);
  // Clearing is otherwise the first camera's job, so without cameras the previous picture would
  // stay in the framebuffer.
  if (cameras_.empty()) {
    glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras_.size(); ++i) DrawCamera(world, *cameras_[i], width, height, i == 0);
  glBindVertexArray(0);

  // Sweeps once in 60 frames, so a copy can outlive the limit a little: one last drawn in frame 10
  // is 290 frames old at the sweep of frame 300 and goes at the next, in frame 360.
  if (frame_ % 60 == 0) {
    meshes_.Sweep(frame_, kKeepUnusedFrames);
    textures_.Sweep(frame_, kKeepUnusedFrames);
  }
}

void SceneRenderer::DrawCamera(engine::RenderWorld& world, engine::Camera& camera, int width, int height,
                               bool first) {
  if (camera.pixelWidth() != width || camera.pixelHeight() != height) camera.SetPixelSize(width, height);
  if (first) {
    const engine::Color& bg = camera.backgroundColor();
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the colours of the cameras below but drops their depth, so nothing they drew can hide
    // this camera's objects. The clear obeys the depth mask, which must be on here.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // A screen shake moves the picture, never the camera.
  const engine::Matrix4 view = glm::translate(engine::Matrix4(1.0f), -camera.viewShake()) * camera.worldToCameraMatrix();
  // A window of zero height would divide by zero, so the height counts as at least 1.
  const engine::Matrix4 viewProjection = camera.projectionMatrix(float(width) / float(std::max(height, 1))) * view;
  const engine::Transform* eye = camera.transform();
  // Kept for DrawParticles, which turns its quads towards this camera. These axes and the eye
  // position come from the transform and leave the shake out.
  cameraRight_ = eye->right();
  cameraUp_ = eye->up();
  const engine::Vector3 eyePosition = eye->position();

  glUseProgram(program_.id());
  // Must follow glUseProgram, as glUniform calls write to the program in use. The direction it
  // returns is needed for the shadow fit and for Collect.
  const engine::Vector3 sun = UploadLights(world);
  const bool shadowed = shadows() && first;
  const engine::Matrix4 lightViewProjection =
      shadowed ? ShadowFit::LightViewProjection(sun, glm::inverse(viewProjection), eyePosition, kShadowReach,
                                                kShadowCasterMargin, shadowMap_.size())
               : engine::Matrix4(1.0f);
  // Built from the identity when there are no shadows; Collect then gets null and never reads it.
  const Frustum shadowVolume(lightViewProjection);
  // Has to run before DrawShadowMap, because it fills casters_.
  Collect(world, view, Frustum(viewProjection), shadowed ? &shadowVolume : nullptr, sun);
  if (shadowed) {
    DrawShadowMap(lightViewProjection, width, height);
    // The shadow pass draws with its own state, so the scene program is selected again. The light
    // uniforms set earlier survive, as they belong to the program.
    glUseProgram(program_.id());
  }
  glUniform1i(u_.shadows, shadowed ? 1 : 0);
  glUniformMatrix4fv(u_.worldToShadow, 1, GL_FALSE, &shadowMap_.worldToShadow()[0][0]);
  glUniform1i(u_.shadowMap, 1);
  // The shadow map sits on unit 1. Unit 0 is made active again below, because the draw helpers
  // bind their textures without choosing a unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadowMap_.texture() : 0);
  const engine::Color& haze = camera.backgroundColor();
  glUniform3f(u_.fogColor, haze.x, haze.y, haze.z);
  glUniform2f(u_.fog, kFogStart, kFogEnd);
  // No rim by default; DrawMesh sets it for a single mesh and returns it to this value.
  glUniform2f(u_.rim, 0.0f, 1.0f);
  glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3f(u_.cameraPosition, eyePosition.x, eyePosition.y, eyePosition.z);
  glUniform3f(u_.ambient, kAmbient, kAmbient, kAmbient);
  glUniform1i(u_.texture, 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Game code builds meshes at run time in either winding; nothing is culled.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Nearest first lets the depth test reject hidden pixels before they overwrite anything.
  SortOpaqueFrontToBack(opaque_);
  silhouetted_.clear();
  for (const DrawItem& d : opaque_) {
    const auto& renderer = *static_cast<const engine::MeshRenderer*>(items_[d.index].object);
    const engine::Material* material = renderer.sharedMaterial();
    // Held back until the other opaque meshes have written their depth, which is what decides
    // where the silhouette shows. Transparent meshes never get here, so a silhouette colour has no
    // effect on them.
    if (material && material->HasSilhouette()) silhouetted_.push_back(&renderer);
    else DrawMesh(renderer);
  }
  if (!silhouetted_.empty()) DrawSilhouetted();

  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where GL_SRC_ALPHA for both would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent items are still tested against the opaque depth but write none, so they cannot cut
  // holes in one another.
  glDepthMask(GL_FALSE);
  SortTransparentBackToFront(transparent_);
  for (const DrawItem& d : transparent_) {
    const Item& item = items_[d.index];
    // The object is a void pointer, so each cast must name the very type Collect stored under that
    // kind; a base class pointer put there would not convert back correctly.
    switch (item.kind) {
      case ItemKind::Mesh: DrawMesh(*static_cast<const engine::MeshRenderer*>(item.object)); break;
      case ItemKind::Sprite: DrawSprite(*static_cast<const engine::SpriteRenderer*>(item.object)); break;
      case ItemKind::Particles: DrawParticles(*static_cast<const engine::ParticleSystem*>(item.object)); break;
    }
  }
  // Depth writes must be back on before the next camera or frame, or its depth clear would do
  // nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::DrawShadowMap(const engine::Matrix4& lightViewProjection, int width, int height) {
  shadowMap_.Begin(lightViewProjection);
  // Casters outside the picture pass through the mesh cache too, which marks their GPU copies as
  // used this frame. DrawnMesh() is not null here, as Collect skips renderers without a mesh.
  for (const engine::MeshRenderer* renderer : casters_)
    if (const GpuMesh* gpu = meshes_.Get(*renderer->DrawnMesh(), frame_))
      shadowMap_.DrawCaster(renderer->transform()->localToWorldMatrix(), *gpu);
  shadowMap_.End(width, height);
}

// Packs each light into three vec4 arrays whose w components carry the type, the cosine of half
// the cone, and the range. Released lights are skipped without leaving gaps.
engine::Vector3 SceneRenderer::UploadLights(engine::RenderWorld& world) {
  engine::Vector4 position[kMaxLights], direction[kMaxLights], color[kMaxLights];
  int count = 0;
  int shadowLight = -1;
  for (const auto& ref : world.lights()) {
    const engine::Light* light = ref.Get();
    if (!light || count == kMaxLights) continue;
    const engine::Transform* t = light->transform();
    const engine::Vector3 p = t->position();
    const engine::Vector3 f = glm::normalize(t->forward());
    // The cosine of half the cone can be compared directly with a dot product: a spot of 60
    // degrees gives cos(30) = 0.866. The clamp keeps the half angle between 0.5 and 89.5 degrees,
    // so the cosine stays above 0.
    const float halfCone = std::cos(glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f));
    // Lights share what the ambient part leaves: with 0.45 ambient, a light of intensity 1 adds at
    // most 0.55, and both together reach the surface's full colour.
    const float strength = light->intensity * (1.0f - kAmbient);
    position[count] = {p, float(int(light->type))};
    direction[count] = {f, halfCone};
    color[count] = {engine::Vector3(light->color) * strength, std::max(light->range, 0.0f)};
    // An index into the uploaded arrays, not into the world's list, since skipped lights don't
    // count. A directional light past the limit can't cast.
    if (shadowLight < 0 && light->type == engine::LightType::Directional) shadowLight = count;
    ++count;
  }
  if (count == 0) {
    // A scene without lights still shows its shapes: a default sun from above, behind the camera's
    // usual side, as most levels are viewed.
    const engine::Vector3 down = glm::normalize(engine::EulerToQuaternion(kDefaultSunEuler) * engine::Vec3::forward);
    position[0] = {0, 0, 0, float(int(engine::LightType::Directional))};
    direction[0] = {down, 1.0f};
    color[0] = {engine::Vector3(1.0f - kAmbient), 0.0f};
    count = 1;
    shadowLight = 0;
  }
  glUniform1i(u_.shadowLight, shadowLight);
  glUniform1i(u_.lightCount, count);
  glUniform4fv(u_.lightPosition, count, &position[0][0]);
  glUniform4fv(u_.lightDirection, count, &direction[0][0]);
  glUniform4fv(u_.lightColor, count, &color[0][0]);
  // Without a directional light the index stays -1, and straight down is returned so that the
  // shadow fit still gets a direction of length 1.
  return shadowLight >= 0 ? engine::Vector3(direction[shadowLight]) : engine::Vector3(0, -1, 0);
}

// Sorts the world's objects into lists that hold only for this camera. Clearing keeps the vectors'
// memory, so a steady scene stops allocating after the first frames.
void SceneRenderer::Collect(engine::RenderWorld& world, const engine::Matrix4& view, const Frustum& frustum,
                            const Frustum* shadowVolume, const engine::Vector3& sun) {
  items_.clear();
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  auto add = [&](ItemKind kind, const void* object, const engine::AxisAlignedBox& box, bool transparent, int order) {
    if (!frustum.MayContain(box)) return;
    const float depth = ViewDepth(view, box.center());
    // Taken before the push, so it is the new item's own position. The lists are sorted by these
    // small records while items_ stays in place.
    const uint32_t index = uint32_t(items_.size());
    items_.push_back({kind, object});
    (transparent ? transparent_ : opaque_).push_back({depth, order, index});
  };
  for (const auto& ref : world.renderers()) {
    const engine::Renderer* r = ref.Get();
    if (!r) continue;
    if (const auto* m = dynamic_cast<const engine::MeshRenderer*>(r)) {
      const engine::Mesh* mesh = m->DrawnMesh();
      // Empty meshes stop here, so neither the draw lists nor casters_ hold a renderer without
      // triangles.
      if (!mesh || mesh->triangleCount() == 0) continue;
      const engine::Material* material = r->sharedMaterial();
      // A mesh without a material counts as opaque and, below, as lit; ApplyMaterial treats it the
      // same way.
      const bool transparent = material && material->IsTransparent();
      const engine::AxisAlignedBox& box = m->bounds();
      add(ItemKind::Mesh, m, box, transparent, r->sortingOrder());
      // Solid lit surfaces cast, when their shadow can reach the picture; markers, lines and
      // see-through ones do not.
      if (shadowVolume && !transparent && (!material || material->mode() == engine::MaterialMode::Lit) &&
          shadowVolume->MayContain(box) &&
          frustum.MayContain(ShadowFit::ShadowOf(box, sun, kShadowFloor, kShadowCasterMargin)))
        casters_.push_back(m);
    } else if (const auto* s = dynamic_cast<const engine::SpriteRenderer*>(r)) {
      if (!s->sprite()) continue;
      // Sprites always go to the blended list, whatever their material says, because their
      // pictures may have soft edges.
      add(ItemKind::Sprite, s, s->bounds(), true, r->sortingOrder());
    }
  }
  for (const auto& ref : world.particleSystems()) {
    const engine::ParticleSystem* p = ref.Get();
    if (!p || p->particleCount() == 0) continue;
    const engine::Vector3 at = p->transform()->position();
    // The box is a single point, so an effect is tested and sorted as a whole by its transform's
    // position, with sorting order 0.
    add(ItemKind::Particles, p, {at, at}, true, 0);
  }
}

// Sets colour, lighting and texture for the next draw; no material means white, lit and
// untextured. The texture goes to the active unit, which must be 0.
void SceneRenderer::ApplyMaterial(const engine::Material* material, bool forceUnlit) {
  const engine::Color color = material ? material->color() : engine::Color(1, 1, 1, 1);
  glUniform4f(u_.color, color.x, color.y, color.z, color.w);
  const bool lit = !forceUnlit && (!material || material->mode() == engine::MaterialMode::Lit);
  glUniform1i(u_.lit, lit ? 1 : 0);
  GLuint texture = 0;
  if (material && material->mainTexture()) texture = textures_.Get(*material->mainTexture(), frame_);
  // When there is no texture, or the cache gives 0, the white one is bound in its place, so the
  // sampler never keeps the previous object's picture.
  glBindTexture(GL_TEXTURE_2D, texture ? texture : textures_.White());
  glUniform1i(u_.textured, texture ? 1 : 0);
}

// Only sets uniforms and leaves binding the vertex array to the caller. Null covers both a
// renderer without a mesh and a mesh without a GPU copy.
const GpuMesh* SceneRenderer::BindTransform(const engine::MeshRenderer& renderer) {
  const engine::Mesh* mesh = renderer.DrawnMesh();
  const GpuMesh* gpu = mesh ? meshes_.Get(*mesh, frame_) : nullptr;
  if (!gpu) return nullptr;
  const engine::Matrix4& model = renderer.transform()->localToWorldMatrix();
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, &model[0][0]);
  // Normals follow the inverse transpose, so stretched boxes still light correctly.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
  glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  glUniform4f(u_.uvTransform, kMeshUv.x, kMeshUv.y, kMeshUv.z, kMeshUv.w);
  return gpu;
}

// The hidden parts first, where what is already drawn lies nearer (the walls and crates, not yet
// the mesh itself, so it never shows through its own parts); then the mesh over its visible parts.
void SceneRenderer::DrawSilhouetted() {
  // Passes only where something nearer is already drawn. Over empty background the cleared depth
  // is 1, the farthest value, so nothing shows there.
  glDepthFunc(GL_GREATER);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniform1i(u_.lit, 0);
  glUniform1i(u_.textured, 0);
  glBindTexture(GL_TEXTURE_2D, textures_.White());
  // All hidden parts are drawn before any of these meshes writes depth, so they never show as
  // silhouettes behind one another.
  for (const engine::MeshRenderer* renderer : silhouetted_) {
    const GpuMesh* gpu = BindTransform(*renderer);
    if (!gpu) continue;
    // The material is not null: DrawCamera lists only renderers whose material has a silhouette.
    const engine::Color& colour = renderer->sharedMaterial()->silhouette();
    glUniform4f(u_.color, colour.x, colour.y, colour.z, colour.w);
    glBindVertexArray(gpu->vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, gpu->indexCount);
  }
  // Back to the opaque state before the meshes themselves, which must be depth tested and written
  // like the others.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  for (const engine::MeshRenderer* renderer : silhouetted_) DrawMesh(*renderer);
}

void SceneRenderer::DrawMesh(const engine::MeshRenderer& renderer) {
  const GpuMesh* gpu = BindTransform(renderer);
  if (!gpu) return;
  const engine::Mesh* mesh = renderer.DrawnMesh();
  const engine::Material* material = renderer.sharedMaterial();
  ApplyMaterial(material, false);
  const float rim = material ? material->rim() : 0.0f;
  if (rim > 0.0f) {
    const engine::AxisAlignedBox& box = mesh->bounds();
    // The farthest the mesh extends from its own origin along x or z, in mesh space: x from -0.5
    // to 0.5 and z from -2 to 1 give 2.
    const float reach = std::max({std::fabs(box.min.x), std::fabs(box.max.x), std::fabs(box.min.z), std::fabs(box.max.z)});
    glUniform2f(u_.rim, rim, reach);
  }
  glBindVertexArray(gpu->vertexArray);
  // Cached meshes are drawn without indices, so indexCount serves as the vertex count here.
  glDrawArrays(GL_TRIANGLES, 0, gpu->indexCount);
  // Uniforms keep their value between draws; without this the next mesh would inherit the rim.
  if (rim > 0.0f) glUniform2f(u_.rim, 0.0f, 1.0f);
}

void SceneRenderer::DrawSprite(const engine::SpriteRenderer& renderer) {
  const engine::Sprite& sprite = *renderer.sprite();
  const GLuint texture = textures_.Get(sprite, frame_);
  if (!texture) return;
  const engine::Vector2 size = sprite.worldSize();
  // The quad's lower left corner relative to the pivot: pivot (0.5, 0.5) and size 2 x 1 give (-1,
  // -0.5), so the transform's position falls on the middle.
  const engine::Vector2 low = -sprite.pivot() * size;
  const engine::Matrix4 model = renderer.transform()->localToWorldMatrix() *
                                glm::translate(engine::Matrix4(1.0f), engine::Vector3(low, 0.0f)) *
                                glm::scale(engine::Matrix4(1.0f), engine::Vector3(size, 1.0f));
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, &model[0][0]);
  // Scale in xy, offset in zw. A flip maps u to 1 - u, so the left edge reads the right edge of
  // the picture; v works alike.
  glUniform4f(u_.uvTransform, renderer.flipX() ? -1.0f : 1.0f, renderer.flipY() ? -1.0f : 1.0f,
              renderer.flipX() ? 1.0f : 0.0f, renderer.flipY() ? 1.0f : 0.0f);
  const engine::Material* material = renderer.sharedMaterial();
  const engine::Color tint = renderer.color() * (material ? material->color() : engine::Color(1, 1, 1, 1));
  glUniform4f(u_.color, tint.x, tint.y, tint.z, tint.w);
  glUniform1i(u_.lit, 0);
  glUniform1i(u_.textured, 1);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(quad_.vertexArray);
  glDrawElements(GL_TRIANGLES, quad_.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Builds four world-space corners per particle on the CPU and draws the whole effect in one call.
// It runs again for each camera, as the corners depend on the camera's axes.
void SceneRenderer::DrawParticles(const engine::ParticleSystem& effect) {
  const auto particles = effect.particles();
  const bool local = effect.simulationSpace == engine::ParticleSimulationSpace::Local;
  const engine::Matrix4& toWorld = effect.transform()->localToWorldMatrix();
  // Four corners of nine floats: 100 particles take 3600. The size is exact, so the upload below
  // sends no leftovers from a larger effect.
  particleVertices_.resize(particles.size() * 4 * 9);
  float* out = particleVertices_.data();
  static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const engine::Particle& p : particles) {
    // Only the centre goes through the transform, so a scaled object spreads local particles apart
    // without enlarging them.
    const engine::Vector3 center = local ? engine::Vector3(toWorld * engine::Vector4(p.position, 1.0f)) : p.position;
    const float half = p.size * 0.5f;
    for (const auto& c : kCorners) {
      const engine::Vector3 v = center + cameraRight_ * (c[0] * half) + cameraUp_ * (c[1] * half);
      *out++ = v.x; *out++ = v.y; *out++ = v.z;
      *out++ = (c[0] + 1) * 0.5f; *out++ = (1 - c[1]) * 0.5f;
      *out++ = p.color.x; *out++ = p.color.y; *out++ = p.color.z; *out++ = p.color.w;
    }
  }
  // Bound first, because the index upload below goes to whichever index buffer the bound vertex
  // array holds.
  glBindVertexArray(particles_.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, particles_.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices_.size() * sizeof(float)), particleVertices_.data(),
               GL_STREAM_DRAW);
  // The index pattern only grows: quads 0..n share it from then on.
  if (particles.size() > particleIndexCapacity_) {
    // At least doubling keeps uploads rare: growing from 100 to 120 particles reserves 200, and
    // the next upload comes only past that.
    particleIndexCapacity_ = std::max(particles.size(), particleIndexCapacity_ * 2);
    particleIndices_.resize(particleIndexCapacity_ * 6);
    for (uint32_t q = 0; q < particleIndexCapacity_; ++q) {
      const uint32_t b = q * 4;
      // Two triangles per quad over its four corners; quad 1 gives 4, 5, 6 and 4, 6, 7.
      const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(quad, quad + 6, particleIndices_.begin() + q * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(particleIndices_.size() * sizeof(uint32_t)),
                 particleIndices_.data(), GL_STATIC_DRAW);
  }
  const engine::Matrix4 identity(1.0f);
  // The corners are already in world space, and their v already counts from the top, so neither is
  // transformed again.
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, &identity[0][0]);
  glUniform4f(u_.uvTransform, 1, 1, 0, 0);
  const engine::Material* material = effect.material;
  ApplyMaterial(material, true);
  // ApplyMaterial has just bound white and switched texturing off for this case, so the dot and
  // the flag must be set after it.
  if (!material || !material->mainTexture()) glBindTexture(GL_TEXTURE_2D, particleTexture_);
  glUniform1i(u_.textured, 1);
  // Counts only this effect's particles; the index buffer may hold many more quads.
  glDrawElements(GL_TRIANGLES, GLsizei(particles.size() * 6), GL_UNSIGNED_INT, nullptr);
}

}  // namespace app
