#pragma once
// Many ray casts from one origin within a known reach, such as a vision cone's scan: the colliders
// on the mask whose boxes come within reach are gathered once (one box query of the tree), with
// the very boxes the tree holds for them, and rays then test only those boxes, four rays at a
// time, before the exact shape test. A cast finds the nearest entry of the shapes whose boxes it
// crosses, by the same arithmetic: the hit Physics::Raycast finds by walking the whole tree (the
// same to the bit in the tests and over every cone of the level tour).
// The gathered shapes are copies: cast right after gathering, before anything moves. The storage
// is kept from one gathering to the next, so a steady frame allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

class PhysicsWorld;

class RayFan {
 public:
  // Gathers what a ray from `origin` of length `reach` or less may meet. True when that differs
  // in any bit from the previous gathering (or there was none): otherwise every cast gives what it
  // gave then.
  bool Gather(const Vector3& origin, float reach, uint32_t layerMask,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  struct Hit {
    bool hit = false;
    float distance = 0;
    Vector3 point{0, 0, 0};
  };
  // The nearest hit along `direction` (any length; a zero direction hits nothing) within
  // `maxDistance`; longer rays than the reach gathered for go to Physics::Raycast.
  Hit Cast(const Vector3& direction, float maxDistance) const;
  // The same for many directions at once: hits[i] for directions[i] (as many as there are).
  void Cast(std::span<const Vector3> directions, float maxDistance, std::span<Hit> hits) const;

  const Vector3& origin() const { return question_.origin; }
  // The gathered shapes, in the order the box query found them.
  const std::vector<WorldShape>& shapes() const { return shapes_; }

 private:
  // A gathered shape's box in the tree, less the origin (the first step of every slab test).
  struct RelativeBox {
    float lo[3], hi[3];
  };

  // What a gathering asked for; compared bit for bit with the previous one.
  struct Question {
    Vector3 origin{0, 0, 0};
    float reach = -1;
    uint32_t layerMask = 0;
    uint32_t hitTriggers = 0;
  };
  void GatherFrom(PhysicsWorld& world, bool hitTriggers);
  // Up to four rays within the reach.
  void CastFour(const Vector3* directions, int count, float maxDistance, Hit* hits) const;
  bool SameAsPrevious(const Question& previous) const;

  Question question_;
  QueryTriggerInteraction triggers_ = QueryTriggerInteraction::UseGlobal;
  bool gathered_ = false;
  std::vector<WorldShape> shapes_, previousShapes_;
  std::vector<RelativeBox> boxes_, previousBoxes_;
};

}  // namespace engine
