#pragma once
// A navigation mesh built from the scene on request (BuildNavMesh), used by every agent while this
// component is enabled.
//
// What goes in: objects on `walkableLayers` are floor, objects on `obstacleLayers` are cut out
// (a layer in both masks counts as an obstacle). With useGeometry = PhysicsColliders the shapes
// are the enabled, solid colliders (triggers are left out); with RenderMeshes they are the meshes
// of MeshFilters. Floor colliders and all obstacles count as solid boxes (boxes exactly, spheres
// and capsules by their bounds, obstacle meshes by their local bounds), so nothing walkable is left
// inside them; floor meshes are taken as their triangles. collectObjects = Children limits all
// this to this object's children.
// The agent settings decide how far the mesh keeps from walls (agentRadius), where it fits
// (agentHeight), what it steps onto (agentMaxClimb) and which slopes it climbs (agentMaxSlope).
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class NavMeshData;

enum class NavMeshCollectGeometry { PhysicsColliders = 0, RenderMeshes = 1 };
enum class CollectObjects { All = 0, Children = 1 };

class NavMeshSurface : public Behaviour {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;

  LayerMask walkableLayers = 1u;  // "Default"
  LayerMask obstacleLayers = 0u;
  NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::PhysicsColliders;
  CollectObjects collectObjects = CollectObjects::All;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.2f;        // world units; smaller follows shapes closer and builds slower
  float cellHeight = 0.1f;

  // Rebuilds the mesh from the scene as it is now. On failure (nothing walkable, bad settings) the
  // error is logged, kept in lastError() and the surface has no mesh: agents then find no path.
  bool BuildNavMesh();
  // Drops the mesh.
  void RemoveData();
  bool HasData() const { return data_ != nullptr; }
  const std::string& lastError() const { return lastError_; }
  NavMeshData* data() const { return data_.get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<NavMeshData> data_;
  std::string lastError_;
};

}  // namespace engine
