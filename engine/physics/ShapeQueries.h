#pragma once
// Exact tests on collider shapes placed in the world: the narrow phase of ray casts, sphere
// overlaps and trigger volumes. Shapes are plain values so the tests stay cheap and testable.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

struct WorldShape {
  ColliderShape kind = ColliderShape::Box;
  Vector3 center{0, 0, 0};
  // World directions of the shape's local X, Y and Z axes (unit, orthogonal).
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                     // sphere and capsule
  float halfSegment = 0;                   // capsule: from the centre to either cap's centre
  int capsuleAxis = 1;                     // capsule: which local axis it runs along

  Vector3 SegmentStart() const { return center - axis[capsuleAxis] * halfSegment; }
  Vector3 SegmentEnd() const { return center + axis[capsuleAxis] * halfSegment; }
  void Bounds(Vector3& min, Vector3& max) const;
};

// Distance along the unit direction `dir` at which the ray from `origin` enters the shape, within
// [0, maxDistance]; `normal` is the surface normal there. A ray starting inside misses.
bool RayHitsShape(const WorldShape& shape, const Vector3& origin, const Vector3& dir, float maxDistance,
                  float& distance, Vector3& normal);
// Whether the sphere reaches inside the shape (touching is not overlapping).
bool SphereOverlapsShape(const WorldShape& shape, const Vector3& centre, float radius);
// Whether two shapes intersect (touching is not overlapping).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
