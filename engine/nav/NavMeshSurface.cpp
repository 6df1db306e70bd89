/*
 * Gathers floor and obstacle shapes from the scene, turns them into build input in world space and
 * keeps the resulting mesh. BuildNavMesh picks colliders or render meshes, filters them by layer,
 * and hands boxes and triangles with the agent settings to the shared build cache. Enabling and
 * disabling add the surface to and remove it from the current NavigationWorld. Replacing or
 * dropping the mesh is reported there too, so that the version rises and agents and paths can tell
 * that their mesh is out of date.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshBuildCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {

// A box given in an object's local space, placed in the world (scale included).
NavMeshBuildInput::Box WorldBox(const Transform& t, const Vector3& localCenter, const Vector3& localHalf) {
  NavMeshBuildInput::Box box;
  box.center = t.TransformPoint(localCenter);
  // The length of each transformed unit axis is the scale along it: a half size of 0.5 on an axis
  // scaled by 3 gives a half extent of 1.5.
  for (int i = 0; i < 3; ++i) {
    Vector3 unit(0);
    unit[i] = 1;
    const Vector3 v = t.TransformVector(unit);
    const float length = glm::length(v);
    // An axis scaled to nothing has no direction to normalise, so the unit vector stands in and
    // avoids a division by zero; its half extent stays practically 0.
    box.axis[i] = length > 1e-9f ? v / length : unit;
    box.halfExtents[i] = std::fabs(localHalf[i]) * length;
  }
  return box;
}

bool ColliderBox(const Collider& c, NavMeshBuildInput::Box& box) {
  const Transform& t = *c.transform();
  switch (c.shape()) {
    case ColliderShape::Box: {
      const auto& b = static_cast<const BoxCollider&>(c);
      box = WorldBox(t, b.center(), b.size() * 0.5f);
      return true;
    }
    case ColliderShape::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(c);
      box = WorldBox(t, s.center(), Vector3(s.radius()));
      return true;
    }
    case ColliderShape::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      Vector3 half(k.radius());
      // The height includes the caps, so it can't fall below the diameter: radius 0.5 and height 2
      // along y give (0.5, 1, 0.5), while height 0.6 gives 0.5 on every axis.
      half[k.direction()] = std::max(k.height() * 0.5f, k.radius());
      box = WorldBox(t, k.center(), half);
      return true;
    }
  }
  // Any other shape has no box here, and the caller leaves that collider out.
  return false;
}

void AddMesh(const Mesh& mesh, const Transform& t, NavMeshBuildInput& input) {
  const Matrix4& m = t.localToWorldMatrix();
  // A negative determinant means the transform mirrors the mesh, which reverses the winding of its
  // triangles. Swapping the last two indices below turns them back, so a floor keeps facing the
  // same way.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  // Meshes share one vertex array, so indices are shifted by what is already there: after a mesh
  // of 4 vertices, index 2 of the next becomes 6.
  const int base = int(input.vertices.size());
  for (const Vector3& v : mesh.vertices()) input.vertices.push_back(Vector3(m * Vector4(v, 1)));
  const auto& tris = mesh.triangles();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    input.triangles.push_back(base + tris[i]);
    input.triangles.push_back(base + (mirrored ? tris[i + 2] : tris[i + 1]));
    input.triangles.push_back(base + (mirrored ? tris[i + 1] : tris[i + 2]));
  }
}

bool MeshBox(const Mesh& mesh, const Transform& t, NavMeshBuildInput::Box& box) {
  if (mesh.vertices().empty()) return false;
  // Starts from a real vertex rather than zero, so that a mesh lying away from its origin doesn't
  // get a box stretched to it.
  Vector3 lo = mesh.vertices()[0], hi = lo;
  for (const Vector3& v : mesh.vertices()) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Bounds from (-1, 0, -1) to (3, 2, 1) give centre (1, 1, 0) and half size (2, 1, 1), which are
  // then placed in the world.
  box = WorldBox(t, (lo + hi) * 0.5f, (hi - lo) * 0.5f);
  return true;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
// Defined here, where NavMeshData is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::OnEnable() { NavigationWorld::Current().AddSurface(*this); }
void NavMeshSurface::OnDisable() { NavigationWorld::Current().RemoveSurface(*this); }

void NavMeshSurface::RemoveData() {
  data_.reset();
  // Without a current Runtime there is no navigation world to notify.
  if (Runtime::HasCurrent()) NavigationWorld::Current().SurfaceChanged();
}

bool NavMeshSurface::BuildNavMesh() {
  NavMeshBuildInput input;
  // Returns whether the object takes part at all and sets `obstacle`, testing the obstacle mask
  // first so that it wins when both masks hold the layer.
  auto kind = [this](const GameObject& o, bool& obstacle) {
    obstacle = obstacleLayers.Contains(o.layer());
    return obstacle || walkableLayers.Contains(o.layer());
  };
  const GameObject* root = gameObject();
  if (useGeometry == NavMeshCollectGeometry::PhysicsColliders) {
    std::vector<Collider*> colliders = collectObjects == CollectObjects::Children
                                           ? root->GetComponentsInChildren<Collider>(false)
                                           : Runtime::Current().scene().FindObjectsOfType<Collider>(false);
    for (const Collider* c : colliders) {
      bool obstacle = false;
      if (!c->isActiveAndEnabled() || c->isTrigger() || !kind(*c->gameObject(), obstacle)) continue;
      NavMeshBuildInput::Box box;
      if (!ColliderBox(*c, box)) continue;
      if (obstacle) input.obstacles.push_back(box);
      else input.floors.push_back(box);
    }
  } else {
    std::vector<MeshFilter*> filters = collectObjects == CollectObjects::Children
                                           ? root->GetComponentsInChildren<MeshFilter>(false)
                                           : Runtime::Current().scene().FindObjectsOfType<MeshFilter>(false);
    for (const MeshFilter* f : filters) {
      bool obstacle = false;
      const Mesh* mesh = f->sharedMesh();
      if (!mesh || mesh->triangleCount() == 0 || !kind(*f->gameObject(), obstacle)) continue;
      NavMeshBuildInput::Box box;
      // Floor meshes keep their triangles, while obstacle meshes shrink to one box.
      if (!obstacle) AddMesh(*mesh, *f->transform(), input);
      else if (MeshBox(*mesh, *f->transform(), box)) input.obstacles.push_back(box);
    }
  }
  NavMeshBuildSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.agentMaxClimb = agentMaxClimb;
  settings.agentMaxSlope = agentMaxSlope;
  settings.cellSize = cellSize;
  settings.cellHeight = cellHeight;
  std::string error;
  // The assignment replaces the previous mesh even when the build fails, so an old mesh never
  // outlives a failed rebuild.
  data_ = NavMeshBuildCache::Shared().Build(input, settings, error);
  lastError_ = data_ ? std::string() : error;
  if (!data_) Log::Error("NavMeshSurface '{}': no navigation mesh: {}", name(), error);
  // Raised after a failure as well, because the earlier mesh is gone by then.
  NavigationWorld::Current().SurfaceChanged();
  return data_ != nullptr;
}

// The numbers must match the enum values in the header.
TIPTOE_ENUM(NavMeshCollectGeometry, {{"PhysicsColliders", 0}, {"RenderMeshes", 1}});
TIPTOE_ENUM(CollectObjects, {{"All", 0}, {"Children", 1}});

TIPTOE_COMPONENT(NavMeshSurface, Behaviour) {
  type.Field("walkableLayers", &NavMeshSurface::walkableLayers);
  type.Field("obstacleLayers", &NavMeshSurface::obstacleLayers);
  type.Field("useGeometry", &NavMeshSurface::useGeometry);
  type.Field("collectObjects", &NavMeshSurface::collectObjects);
  type.Field("agentRadius", &NavMeshSurface::agentRadius);
  type.Field("agentHeight", &NavMeshSurface::agentHeight);
  type.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
  type.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
  type.Field("cellSize", &NavMeshSurface::cellSize);
  type.Field("cellHeight", &NavMeshSurface::cellHeight);
}

}  // namespace engine
