#pragma once
// Scene queries and simulation settings of the current Runtime's physics world.
//  - Queries see the colliders as their transforms are now (moved this frame or not), enabled ones
//    on active objects only.
//  - A ray that starts inside a collider does not hit that collider.
//  - Triggers are left out of queries unless asked for (QueryTriggerInteraction::Collide), or the
//    default is changed with SetQueriesHitTriggers(true).
//  - Layer masks select colliders by their object's layer; Raycast by default skips the
//    "Ignore Raycast" layer (2).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

namespace Physics {

inline constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
inline constexpr uint32_t AllLayers = kAllLayers;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The closest hit along `direction` (need not be unit length; a zero direction hits nothing)
// within `maxDistance`.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
             uint32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance = Infinity,
             uint32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Colliders whose shape overlaps the sphere, in the order they were switched on. The pointers are
// for use now: keep a Ref to hold on to one.
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same into `results` (cleared first, its storage reused); returns the count.
int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                          uint32_t layerMask = AllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Whether bodies on these layers collide and report triggers (the layer collision matrix).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);
// Iterations of the contact solver per step (more is stiffer and slower); 6 at start.
int defaultSolverIterations();
void SetDefaultSolverIterations(int value);  // at least 1
Vector3 gravity();
void SetGravity(const Vector3& value);

// Brings the physics world up to date with every transform now. Queries and steps do this
// themselves; call it only before reading Bullet state directly.
void SyncTransforms();

}  // namespace Physics
}  // namespace engine
