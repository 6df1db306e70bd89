/*
 * Builds a fixed scene in code: materials first, then the camera, the sun, the solid shapes, a
 * guard with its fan, smoke and a small HUD. Helpers create an object, place it, attach its
 * components and hand back a raw pointer for further setup. Those pointers are dropped when the
 * build ends; the demo host later destroys the objects through its Runtime. SweepingWedge is the
 * one part with its own code for each frame, reshaping its mesh from the game clock.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

std::shared_ptr<engine::Material> MakeMaterial(const char* name, const Color& color, engine::MaterialMode mode) {
  return std::make_shared<engine::Material>(name, color, mode);
}

GameObject* AddShape(const char* name, engine::PrimitiveType shape, const Vector3& at, const Vector3& scale,
                     const std::shared_ptr<engine::Material>& material) {
  GameObject* o = GameObject::Create(name);
  o->transform()->SetPosition(at);
  o->transform()->SetLocalScale(scale);
  o->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Builtin(shape));
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material.get());
  return o;
}

// A flat fan on the ground that sweeps left and right, its mesh rebuilt every frame.
class SweepingWedge : public engine::Behaviour {
 public:
  void Awake() override {
    // The mesh is made once and handed to the MeshFilter; later rebuilds refill this same mesh.
    // The first fan is built here so that there is a shape before the first Update.
    mesh_ = engine::Mesh::Create("Wedge");
    GetComponent<engine::MeshFilter>()->SetMesh(mesh_);
    Rebuild(0);
  }
  // The yaw swings between -35 and 35 degrees, and a full sweep there and back takes 2 * pi / 0.8,
  // about 7.9 seconds of game time. With the half angle added, the fan's edges reach 65 degrees to
  // either side.
  void Update() override { Rebuild(std::sin(engine::Time::time() * 0.8f) * 35.0f); }

 private:
  static constexpr int kSegments = 24;
  static constexpr float kRange = 6.0f;
  static constexpr float kHalfAngle = 30.0f;

  void Rebuild(float yawDegrees) {
    // Clearing a vector keeps its capacity, so rebuilds after the first need no new memory for
    // these two lists.
    vertices_.clear();
    triangles_.clear();
    vertices_.push_back({0, 0, 0});
    // Vertex 0 is the tip and 1 to 25 lie on the arc, one more than there are segments. At yaw 0,
    // i = 0 gives -30 degrees, i = 12 gives 0 and i = 24 gives 30. Sine goes to x and cosine to z,
    // so 0 degrees points along +z.
    for (int i = 0; i <= kSegments; ++i) {
      const float a = glm::radians(yawDegrees - kHalfAngle + 2 * kHalfAngle * float(i) / kSegments);
      vertices_.push_back({std::sin(a) * kRange, 0, std::cos(a) * kRange});
    }
    // Each triangle joins the tip to two neighbouring arc points; the last one, for i = 23, is 0,
    // 24, 25.
    for (int i = 0; i < kSegments; ++i) triangles_.insert(triangles_.end(), {0, i + 1, i + 2});
    mesh_->Clear();
    mesh_->SetVertices(vertices_);
    mesh_->SetTriangles(triangles_);
    // The arc moves with the yaw, so bounds from the previous frame would no longer fit the
    // vertices.
    mesh_->RecalculateBounds();
  }

  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

engine::RectTransform* AddUiElement(const char* name, engine::Transform* parent, const engine::Vector2& anchor,
                                    const engine::Vector2& position, const engine::Vector2& size) {
  // The transform is created as a RectTransform here, which is what makes the static_cast on the
  // next line valid.
  GameObject* o = GameObject::CreateWith(std::make_unique<engine::RectTransform>(), name, parent);
  auto* rt = static_cast<engine::RectTransform*>(o->transform());
  // Both anchors and the pivot get the same point, so position is the offset from that point of
  // the parent to the matching point of the element. The ring, with anchor {1, 1} and position
  // {-40, -200}, hangs by its own corner from the canvas corner.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

// A level counter and a timer ring, as a HUD would show them.
void BuildDemoHud() {
  GameObject* root = GameObject::CreateWith(std::make_unique<engine::RectTransform>(), "Canvas", nullptr);
  root->AddComponent<engine::Canvas>();
  engine::RectTransform* title = AddUiElement("Title", root->transform(), {0.5f, 1}, {0, -60}, {900, 120});
  auto* text = title->gameObject()->AddComponent<engine::Text>();
  text->SetText("LEVEL 01");
  text->SetFontSize(84);
  engine::RectTransform* ring = AddUiElement("Ring", root->transform(), {1, 1}, {-40, -200}, {140, 140});
  auto* image = ring->gameObject()->AddComponent<engine::Image>();
  image->SetImageType(engine::ImageType::Filled);
  image->SetFillMethod(engine::FillMethod::Radial360);
  image->SetFillOrigin(2);
  // 0.7 of a full turn leaves 252 of the ring's 360 degrees filled.
  image->SetFillAmount(0.7f);
  image->SetColor({1, 0.85f, 0.2f, 0.9f});
}

}  // namespace

void BuildDemoScene() {
  using engine::MaterialMode;
  using engine::PrimitiveType;
  auto ground = MakeMaterial("Ground", kDemoGroundColor, MaterialMode::Lit);
  auto crate = MakeMaterial("Crate", {0.80f, 0.55f, 0.32f, 1}, MaterialMode::Lit);
  auto wall = MakeMaterial("Wall", {0.85f, 0.85f, 0.82f, 1}, MaterialMode::Lit);
  auto guard = MakeMaterial("Guard", {0.85f, 0.25f, 0.22f, 1}, MaterialMode::Lit);
  auto player = MakeMaterial("Player", {0.25f, 0.45f, 0.90f, 1}, MaterialMode::Lit);
  // The one material with an alpha below 1, and so the one that is not Lit.
  auto cone = MakeMaterial("Cone", {1.0f, 0.92f, 0.35f, 0.45f}, MaterialMode::Transparent);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 11, -6});
  // Aimed after the position is set, since the direction depends on it: 11 down over 13 forward is
  // about 40 degrees below the horizon.
  cameraObject->transform()->LookAt(Vector3(0, 0, 7));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(60);
  camera->SetBackgroundColor({0.55f, 0.75f, 0.92f, 1});

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;

  // Taking the box as one unit wide and centred on its origin, the ground's top lies at y = 0 and
  // its sides at x = -4 and 4, where the walls' inner faces begin. The crates' y is half their
  // height, which stands them on it.
  AddShape("Ground", PrimitiveType::Box, {0, -0.25f, 10}, {8, 0.5f, 32}, ground);
  AddShape("Wall_L", PrimitiveType::Box, {-4.25f, 0.75f, 10}, {0.5f, 1.5f, 32}, wall);
  AddShape("Wall_R", PrimitiveType::Box, {4.25f, 0.75f, 10}, {0.5f, 1.5f, 32}, wall);
  AddShape("Crate_1", PrimitiveType::Box, {-2, 0.5f, 4}, {1, 1, 1}, crate);
  AddShape("Crate_2", PrimitiveType::Box, {2.2f, 0.75f, 9}, {1.5f, 1.5f, 1.5f}, crate);
  AddShape("Crate_3", PrimitiveType::Box, {-1.5f, 0.4f, 14}, {0.8f, 0.8f, 0.8f}, crate);
  AddShape("Player", PrimitiveType::Capsule, {0, 1, 1}, {0.7f, 0.5f, 0.7f}, player);
  // Just below the bottom of the picture: only its shadow, thrown forward, is seen.
  AddShape("Pillar", PrimitiveType::Box, {0, 2.5f, -4.6f}, {0.8f, 5, 0.8f}, wall);
  GameObject* guardObject = AddShape("Guard", PrimitiveType::Capsule, {0.5f, 1, 12}, {0.8f, 0.5f, 0.8f}, guard);
  guardObject->transform()->SetEulerAngles({0, 180, 0});

  GameObject* wedge = GameObject::Create("Cone", guardObject->transform());
  wedge->transform()->SetLocalPosition({0, -0.95f, 0});
  // Cancels the guard's own scale of 0.8 in x and z (0.8 * 1.25 = 1), so the fan keeps its reach
  // of 6 units.
  wedge->transform()->SetLocalScale({1.25f, 1, 1.25f});
  // Added before SweepingWedge, whose Awake looks this component up and uses it without a null
  // check.
  wedge->AddComponent<engine::MeshFilter>();
  wedge->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(cone.get());
  wedge->AddComponent<SweepingWedge>();

  GameObject* smoke = GameObject::Create("Smoke");
  // Just above Crate_2, whose top is at 0.75 + 0.75 = 1.5. The turn of -90 degrees about x points
  // the object's +z axis straight up.
  smoke->transform()->SetPosition({2.2f, 1.6f, 9});
  smoke->transform()->SetEulerAngles({-90, 0, 0});
  auto* effect = smoke->AddComponent<engine::ParticleSystem>();
  effect->startSpeed = {0.6f, 1.2f};
  effect->startLifetime = {1.5f, 2.5f};
  effect->startSize = {0.3f, 0.6f};
  effect->startColor = {0.9f, 0.9f, 0.9f, 0.8f};
  // Same colour as the start but with alpha 0, so a puff fades out instead of vanishing at full
  // strength.
  effect->endColor = {0.9f, 0.9f, 0.9f, 0};
  effect->endSizeScale = 2.0f;
  effect->rateOverTime = 12;

  BuildDemoHud();
}

}  // namespace app
