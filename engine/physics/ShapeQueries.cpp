/*
 * Answers ray and overlap questions for boxes, spheres and capsules, choosing a test by shape
 * kind. Rays are solved in closed form: slabs for a box, quadratics for a sphere and a capsule.
 * Overlaps with a sphere, or between two capsules, reduce to comparing a squared distance with a
 * squared reach, while the remaining pairs, which include a box, go to Bullet's GJK. The functions
 * keep no state between calls, and ray directions must have unit length because the formulas leave
 * out the division by it.
 */
#include "engine/physics/ShapeQueries.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  const Vector3 ab = b - a;
  const float len2 = Dot(ab, ab);
  // A capsule without a straight part has equal ends; returning one of them avoids dividing by
  // zero.
  if (len2 <= 1e-12f) return a;
  const float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  constexpr float kEps = 1e-12f;
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    s = t = 0;
  } else if (a <= kEps) {
    // The first segment is a point, so only its projection onto the second has to be found.
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Dot(d1, d2);
      const float denom = a * e - b * b;
      // Finds the closest point on the first segment to the second one's infinite line. Parallel
      // segments make denom vanish, and any s will then do as a start, so 0 is taken.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves the second segment it is pinned to that end, and s must be found again for
      // the end point, since the old s belonged to the unclamped t.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return Dot(diff, diff);
}

// Squared distance from p to the box, 0 inside.
float PointBoxDistance2(const WorldShape& box, const Vector3& p) {
  const Vector3 rel = p - box.center;
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float local = Dot(rel, box.axis[i]);
    // Only the part beyond a face counts. With half extents of 0.5, local (2, 0, 1) exceeds by 1.5
    // and 0.5, which gives 2.25 + 0.25 = 2.5.
    const float excess = std::fabs(local) - box.halfExtents[i];
    if (excess > 0) d2 += excess * excess;
  }
  return d2;
}

// First entry of the ray into a sphere, for an origin outside it.
bool RaySphereEntry(const Vector3& centre, float radius, const Vector3& origin, const Vector3& dir, float& t) {
  const Vector3 oc = origin - centre;
  const float b = Dot(oc, dir);
  const float c = Dot(oc, oc) - radius * radius;
  const float disc = b * b - c;
  if (disc < 0) return false;
  // Takes the smaller root of t² + 2bt + c = 0. From (-3, 0, 0) along +X at a unit sphere in the
  // origin, b = -3 and c = 8, so t = 3 - 1 = 2. A negative t means the sphere lies behind, and
  // callers use t only on true.
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool RayBox(const WorldShape& box, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
            Vector3& normal) {
  const Vector3 rel = origin - box.center;
  // The ray is inside the box where its intervals between the three pairs of faces overlap: tmin
  // is the latest entry, tmax the earliest exit.
  float tmin = -INFINITY, tmax = INFINITY;
  int hitAxis = 0;
  float hitSign = 1;
  for (int i = 0; i < 3; ++i) {
    const float o = Dot(rel, box.axis[i]);
    const float d = Dot(dir, box.axis[i]);
    const float h = box.halfExtents[i];
    // A ray parallel to these faces never crosses them, so it either misses outright or this axis
    // sets no limit.
    if (std::fabs(d) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    const float inv = 1.0f / d;
    float t1 = (-h - o) * inv, t2 = (h - o) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The axis entered last is the face that is hit. With half extent 0.5, a ray from x = -2 along
    // +X has t1 = 1.5 and t2 = 2.5, and its normal is -X.
    if (t1 > tmin) {
      tmin = t1;
      hitAxis = i;
      hitSign = d > 0 ? -1.0f : 1.0f;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (tmin < 0 || tmin > maxDistance) return false;  // behind, inside or too far
  distance = tmin;
  normal = box.axis[hitAxis] * hitSign;
  return true;
}

bool RayCapsule(const WorldShape& cap, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                Vector3& normal) {
  const Vector3 a = cap.SegmentStart(), b = cap.SegmentEnd();
  const float r = cap.radius;
  const Vector3 nearest = ClosestOnSegment(a, b, origin);
  if (Dot(origin - nearest, origin - nearest) < r * r) return false;  // starts inside
  // The capsule is the union of its two cap spheres and the cylinder between them, so the ray
  // enters it at the earliest entry into any of the three.
  float best = INFINITY, t = 0;
  if (RaySphereEntry(a, r, origin, dir, t)) best = std::min(best, t);
  if (RaySphereEntry(b, r, origin, dir, t)) best = std::min(best, t);
  const Vector3 ba = b - a, oa = origin - a;
  const float baba = Dot(ba, ba), bard = Dot(ba, dir), baoa = Dot(ba, oa), rdoa = Dot(dir, oa), oaoa = Dot(oa, oa);
  // Zero when the ray runs along the capsule's axis; it can then enter only through a cap, so the
  // cylinder is skipped.
  const float qa = baba - bard * bard;
  if (baba > 1e-12f && qa > 1e-12f) {
    const float qb = baba * rdoa - baoa * bard;
    const float qc = baba * oaoa - baoa * baoa - r * r * baba;
    const float h = qb * qb - qa * qc;
    if (h >= 0) {
      // Entry into the endless cylinder, with all terms scaled by baba to save a division. For
      // ends (0, -1, 0) and (0, 1, 0), radius 0.5 and a ray from (-3, 0, 0) along +X: qa = 4, qb =
      // -12, qc = 35, h = 4, so t = 2.5.
      t = (-qb - std::sqrt(h)) / qa;
      const float y = baoa + t * bard;
      // y is the position along the axis times baba, so 0 to baba means between the cap centres;
      // beyond them the spheres decide.
      if (t >= 0 && y >= 0 && y <= baba) best = std::min(best, t);
    }
  }
  if (!(best <= maxDistance)) return false;
  distance = best;
  const Vector3 p = origin + dir * best;
  // Pointing away from the nearest axis point gives the right normal on both the side and the
  // caps.
  const Vector3 n = p - ClosestOnSegment(a, b, p);
  const float len = std::sqrt(Dot(n, n));
  normal = len > 1e-12f ? n / len : -dir;
  return true;
}

btTransform ToBullet(const WorldShape& s) {
  // Bullet takes the matrix row by row, so the shape's axes end up as its columns, which turns
  // local directions into world ones.
  const btMatrix3x3 basis(s.axis[0].x, s.axis[1].x, s.axis[2].x,  //
                          s.axis[0].y, s.axis[1].y, s.axis[2].y,  //
                          s.axis[0].z, s.axis[1].z, s.axis[2].z);
  return btTransform(basis, btVector3(s.center.x, s.center.y, s.center.z));
}

// Boxes against boxes and capsules: Bullet's GJK with EPA, margins removed so that shapes are exact.
bool GjkOverlap(const WorldShape& box, const WorldShape& other) {
  // The first shape must be a box; the second may be a box or a capsule. Candidates are built on
  // the stack, and only the one matching `other` is used.
  btBoxShape boxShape(btVector3(box.halfExtents.x, box.halfExtents.y, box.halfExtents.z));
  boxShape.setMargin(0);
  btBoxShape otherBox(btVector3(other.halfExtents.x, other.halfExtents.y, other.halfExtents.z));
  // Bullet wants the full distance between the cap centres, hence twice halfSegment. Its capsules
  // keep their radius in the margin, so only the boxes have theirs set to 0.
  btCapsuleShapeX capsuleX(other.radius, 2 * other.halfSegment);
  btCapsuleShape capsuleY(other.radius, 2 * other.halfSegment);
  btCapsuleShapeZ capsuleZ(other.radius, 2 * other.halfSegment);
  btConvexShape* otherShape = &otherBox;
  if (other.kind == ColliderShape::Box) {
    otherBox.setMargin(0);
  } else {
    otherShape = other.capsuleAxis == 0 ? static_cast<btConvexShape*>(&capsuleX)
                 : other.capsuleAxis == 1 ? static_cast<btConvexShape*>(&capsuleY)
                                          : static_cast<btConvexShape*>(&capsuleZ);
  }
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector detector(&boxShape, otherShape, &simplex, &penetration);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ToBullet(box);
  input.m_transformB = ToBullet(other);
  // No distance limit: shapes too far apart for a limit would give no result, and that is read as
  // an intersection below.
  input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
  btPointCollector result;
  detector.getClosestPoints(input, result, nullptr);
  // No result means GJK found no separation and EPA gave up on the depth: they intersect.
  return !result.m_hasResult || result.m_distance < 0;
}

}  // namespace

void WorldShape::Bounds(Vector3& min, Vector3& max) const {
  Vector3 extent;
  switch (kind) {
    case ColliderShape::Box:
      // Adds up how far each box axis reaches along world axis j. A box with half extents of 1
      // turned 45 degrees about Z reaches about 0.707 + 0.707 = 1.414 along X.
      for (int j = 0; j < 3; ++j)
        extent[j] = std::fabs(axis[0][j]) * halfExtents.x + std::fabs(axis[1][j]) * halfExtents.y +
                    std::fabs(axis[2][j]) * halfExtents.z;
      break;
    case ColliderShape::Sphere: extent = Vector3(radius); break;
    // An upright capsule with halfSegment 1 and radius 0.5 gets the extent (0.5, 1.5, 0.5).
    case ColliderShape::Capsule: extent = glm::abs(axis[capsuleAxis] * halfSegment) + Vector3(radius); break;
  }
  min = center - extent;
  max = center + extent;
}

bool RayHitsShape(const WorldShape& shape, const Vector3& origin, const Vector3& dir, float maxDistance,
                  float& distance, Vector3& normal) {
  switch (shape.kind) {
    case ColliderShape::Box: return RayBox(shape, origin, dir, maxDistance, distance, normal);
    case ColliderShape::Sphere: {
      const Vector3 oc = origin - shape.center;
      if (Dot(oc, oc) < shape.radius * shape.radius) return false;
      float t = 0;
      if (!RaySphereEntry(shape.center, shape.radius, origin, dir, t) || t > maxDistance) return false;
      distance = t;
      const Vector3 n = origin + dir * t - shape.center;
      const float len = std::sqrt(Dot(n, n));
      normal = len > 1e-12f ? n / len : -dir;
      return true;
    }
    case ColliderShape::Capsule: return RayCapsule(shape, origin, dir, maxDistance, distance, normal);
  }
  return false;
}

bool SphereOverlapsShape(const WorldShape& shape, const Vector3& centre, float radius) {
  switch (shape.kind) {
    case ColliderShape::Box: {
      const float d2 = PointBoxDistance2(shape, centre);
      // The distance is 0 for a centre inside the box, which must count even when the radius is 0.
      return d2 == 0 || d2 < radius * radius;
    }
    case ColliderShape::Sphere: {
      const Vector3 d = centre - shape.center;
      const float reach = radius + shape.radius;
      return Dot(d, d) < reach * reach;
    }
    case ColliderShape::Capsule: {
      const Vector3 d = centre - ClosestOnSegment(shape.SegmentStart(), shape.SegmentEnd(), centre);
      const float reach = radius + shape.radius;
      return Dot(d, d) < reach * reach;
    }
  }
  return false;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  // Spheres are taken out first, then capsule pairs, so at least one box is left for GjkOverlap,
  // and the last line passes it first.
  if (a.kind == ColliderShape::Sphere) return SphereOverlapsShape(b, a.center, a.radius);
  if (b.kind == ColliderShape::Sphere) return SphereOverlapsShape(a, b.center, b.radius);
  if (a.kind == ColliderShape::Capsule && b.kind == ColliderShape::Capsule) {
    const float reach = a.radius + b.radius;
    return SegmentSegmentDistance2(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd()) < reach * reach;
  }
  return a.kind == ColliderShape::Box ? GjkOverlap(a, b) : GjkOverlap(b, a);
}

}  // namespace engine
