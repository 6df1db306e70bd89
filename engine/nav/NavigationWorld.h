#pragma once
// The navigation of one Runtime (an EngineModule): the meshes of the enabled surfaces and the
// agents, which move in the navigation phase of the frame (after Update) in the order they were
// switched on.
#include <cstdint>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class NavMeshAgent;
class NavMeshData;
class NavMeshPath;
class NavMeshSurface;

class NavigationWorld final : public EngineModule {
 public:
  NavigationWorld();
  ~NavigationWorld() override;
  static NavigationWorld& Current();

  void Navigate(float deltaTime) override;

  // A place on one of the meshes.
  struct Location {
    NavMeshData* mesh = nullptr;
    dtPolyRef polygon = 0;
    Vector3 point{0, 0, 0};
  };
  // The nearest point of any mesh within `halfExtents` of `position`.
  bool FindNearest(const Vector3& position, const Vector3& halfExtents, Location& out) const;
  // A path from `from` (on its mesh) to the point of that mesh nearest `target`.
  bool FindPath(const Location& from, const Vector3& target, const Vector3& halfExtents, NavMeshPath& path) const;
  // Grows whenever a mesh is built, removed, switched on or off; agents and paths made before
  // compare it to know they must look again.
  uint64_t version() const { return version_; }

  void AddSurface(NavMeshSurface& surface);
  void RemoveSurface(NavMeshSurface& surface);
  void SurfaceChanged();
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);

 private:
  std::vector<Ref<NavMeshSurface>> surfaces_;
  std::vector<Ref<NavMeshAgent>> agents_;
  uint64_t version_ = 1;
  Runtime* runtime_ = nullptr;
  NavigationWorld* previousCurrent_ = nullptr;
};

}  // namespace engine
