/*
 * Keeps the enabled surfaces and the agents of one Runtime, ticks the agents and answers
 * nearest-point and path queries across the surfaces' meshes. A query first finds a Location,
 * which names the mesh, and a path is then searched on that mesh alone. Both lists hold Refs,
 * which are checked before use, and each change to the surfaces raises the version.
 */
#include "engine/nav/NavigationWorld.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {
NavigationWorld* g_current = nullptr;
}

NavigationWorld::NavigationWorld() {
  runtime_ = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
  // Remembers the world that was current, so that the destructor can put it back.
  previousCurrent_ = g_current;
  g_current = this;
}

NavigationWorld::~NavigationWorld() {
  if (g_current == this) g_current = previousCurrent_;
}

NavigationWorld& NavigationWorld::Current() {
  Runtime& runtime = Runtime::Current();
  // The shortcut holds only if that world belongs to the current Runtime; otherwise the Runtime is
  // asked for its own.
  if (g_current && g_current->runtime_ == &runtime) return *g_current;
  return runtime.Require<NavigationWorld>();
}

void NavigationWorld::Navigate(float deltaTime) {
  // Agents switched on by another agent's move wait for the next frame.
  const size_t count = agents_.size();
  // A Tick may also shorten the list, hence the second bound.
  for (size_t i = 0; i < count && i < agents_.size(); ++i) {
    NavMeshAgent* agent = agents_[i].Get();
    if (agent && agent->isActiveAndEnabled()) agent->Tick(deltaTime);
  }
  // Empty Refs are dropped only after the loop, so this cleanup shifts no agent during it.
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
}

bool NavigationWorld::FindNearest(const Vector3& position, const Vector3& halfExtents, Location& out) const {
  bool found = false;
  float best = 0;
  for (const auto& ref : surfaces_) {
    NavMeshSurface* surface = ref.Get();
    NavMeshData* mesh = surface ? surface->data() : nullptr;
    if (!mesh) continue;
    Location here;
    if (!mesh->FindNearest(position, halfExtents, here.polygon, here.point)) continue;
    const float d = glm::distance(here.point, position);
    // The strict comparison lets the earlier surface win a tie; `out` is untouched if nothing is
    // found.
    if (!found || d < best) {
      here.mesh = mesh;
      out = here;
      best = d;
      found = true;
    }
  }
  return found;
}

bool NavigationWorld::FindPath(const Location& from, const Vector3& target, const Vector3& halfExtents,
                               NavMeshPath& path) const {
  path.meshVersion_ = version_;
  if (!from.mesh) {
    // Clearing also resets the version just stored to 0, which no world has, as versions start at
    // 1.
    path.ClearCorners();
    return false;
  }
  return from.mesh->FindPath(from.polygon, from.point, target, halfExtents, path);
}

void NavigationWorld::AddSurface(NavMeshSurface& surface) {
  // Registering twice adds no second entry, but the version still rises.
  if (std::find(surfaces_.begin(), surfaces_.end(), Ref<NavMeshSurface>(&surface)) == surfaces_.end())
    surfaces_.emplace_back(&surface);
  ++version_;
}

void NavigationWorld::RemoveSurface(NavMeshSurface& surface) {
  std::erase(surfaces_, Ref<NavMeshSurface>(&surface));
  ++version_;
}

void NavigationWorld::SurfaceChanged() { ++version_; }

void NavigationWorld::Register(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&agent)) == agents_.end())
    agents_.emplace_back(&agent);
}

void NavigationWorld::Unregister(NavMeshAgent& agent) { std::erase(agents_, Ref<NavMeshAgent>(&agent)); }

}  // namespace engine
