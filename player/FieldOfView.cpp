/*
 * Update handles detection and LateUpdate the visible cone. FindVisibleTargets filters the
 * colliders in reach by angle and line of sight and hands a seen target to Catch, which sets
 * m_PlayerSpotted; from then on Update just narrows ViewAngle. DrawFieldOfView reads the same
 * angle, radius and obstacle mask, casts a fan of rays, refines the borders with FindEdge and
 * rebuilds viewMesh unless its inputs and the obstacles are unchanged. DestroyFOV ends detection
 * and closes the cone through m_Destroyed and ViewAngle.
 */
#include "player/FieldOfView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/tween/Tween.h"
#include "player/GameManagerLookup.h"
#include "player/Guard.h"

using namespace engine;

namespace {
constexpr float kSpottedViewAngle = 13.0f;
constexpr float kSpottedNarrowingPerSecond = 120.0f;
constexpr float kTurnToTargetSeconds = 0.25f;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

// Both are needed: the zero angle leaves the mesh a single ray and thus no triangles, and the flag
// makes Update return early, so a cone that was narrowing after a catch is not opened again to 13
// degrees.
void FieldOfView::DestroyFOV() {
  ViewAngle = 0;
  m_Destroyed = true;
}

Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += transform()->eulerAngles().y;
  const float a = angleInDegrees * kDegToRad;
  // Yaw 0 points along +z and 90 along +x, hence sine for x and cosine for z.
  return Vector3(std::sin(a), 0, std::cos(a));
}

// Gathers the obstacles anew on every call, so it suits single queries; the scan shares m_Fan
// instead.
FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
  RayFan fan;
  fan.Gather(transform()->position(), ViewRadius, m_ObstacleMask);
  return ViewCast(fan, globalAngle);
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(const RayFan& fan, float globalAngle) const {
  const Vector3 dir = DirFromAngle(globalAngle, true);
  return ToViewCast(fan, fan.Cast(dir, ViewRadius), dir, globalAngle);
}

FieldOfView::ViewCastInfo FieldOfView::ToViewCast(const RayFan& fan, const RayFan::Hit& hit, const Vector3& dir,
                                                  float globalAngle) const {
  if (hit.hit) return {true, hit.point, hit.distance, globalAngle};
  // A miss ends on the radius with the full length, so two neighbouring misses have equal
  // distances and cannot look like an edge.
  return {false, fan.origin() + dir * ViewRadius, ViewRadius, globalAngle};
}

// Bisects between two neighbouring rays that disagree. With rays at 10 and 12 degrees the first
// probe is at 11; if it resembles the near ray the search goes on between 11 and 12, otherwise
// between 10 and 11. Each iteration halves the gap. A side that no probe replaced returns a zero
// point, which the caller leaves out.
FieldOfView::EdgeInfo FieldOfView::FindEdge(const RayFan& fan, ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
  float minAngle = minViewCast.angle;
  float maxAngle = maxViewCast.angle;
  Vector3 minPoint = Vec3::zero;
  Vector3 maxPoint = Vec3::zero;
  for (int i = 0; i < m_EdgeResolveIterations; ++i) {
    const float angle = (minAngle + maxAngle) / 2;
    const ViewCastInfo cast = ViewCast(fan, angle);
    // Always judged against the ray passed in, not the latest cast on its side.
    const bool thresholdExceeded = std::fabs(minViewCast.dst - cast.dst) > m_EdgeDstThreshold;
    if (cast.hit == minViewCast.hit && !thresholdExceeded) {
      minAngle = angle;
      minPoint = cast.point;
    } else {
      maxAngle = angle;
      maxPoint = cast.point;
    }
  }
  return {minPoint, maxPoint};
}

float FieldOfView::DistanceOutOfSight(const Vector3& i_Point) const {
  if (m_Destroyed || ViewAngle <= 0) return std::numeric_limits<float>::infinity();
  const Vector3 origin = transform()->position();
  const Vector3 toPoint = i_Point - origin;
  const float distance = glm::length(toPoint);
  // A point at the cone's own origin counts as seen, and returning here avoids dividing by zero
  // below.
  if (distance <= 0) return 0;
  const Vector3 direction = toPoint / distance;
  const float beyondRadius = std::max(0.0f, distance - ViewRadius);
  // Capped at 90 degrees because the sine falls again beyond that: 150 degrees outside would
  // otherwise score no more than 30.
  const float outsideAngle = std::min(90.0f, std::max(0.0f, Angle(transform()->forward(), direction) - ViewAngle * 0.5f));
  // A point 4 units away and 30 degrees outside the cone is 2 units off sideways.
  const float sideways = distance * std::sin(outsideAngle * kDegToRad);
  RaycastHit hit;
  // An obstacle hit at 3 on the way to a point at 5 gives a depth of 2; the ray is no longer than
  // the distance, so walls behind the point do not count.
  const float behindObstacle = Physics::Raycast(origin, direction, hit, distance, m_ObstacleMask) ? distance - hit.distance : 0.0f;
  return std::max({beyondRadius, sideways, behindObstacle});
}

void FieldOfView::Start() {
  viewMesh = Mesh::Create("View Mesh");
  // The filter and this component share one mesh, so later writes to viewMesh show without setting
  // it again.
  if (m_ViewMeshFilter) m_ViewMeshFilter->SetMesh(viewMesh);
}

void FieldOfView::Update() {
  if (m_Destroyed) return;
  if (m_PlayerSpotted) {
    // Narrowing from 60 degrees takes 47 / 120, about 0.39 s. Returning afterwards skips the
    // search, so the caught material is not overwritten and the catch does not repeat.
    ViewAngle = MoveTowards(ViewAngle, kSpottedViewAngle, Time::DeltaTime() * kSpottedNarrowingPerSecond);
    return;
  }
  FindVisibleTargets();
}

void FieldOfView::FindVisibleTargets() {
  const Vector3 origin = transform()->position();
  Physics::OverlapSphereNonAlloc(origin, ViewRadius, m_TargetsInRadius, m_TargetMask);
  GameManager* gameManager = FindGameManager();
  // The normal look is set before the targets are tested, so that a catch in the same frame can
  // replace it.
  if (m_MeshRenderer && gameManager) m_MeshRenderer->SetSharedMaterial(gameManager->GameCalibration().NormalFOV);

  const Vector3 forward = transform()->forward();
  for (size_t i = 0; i < m_TargetsInRadius.size(); ++i) {
    Collider* collider = m_TargetsInRadius[i];
    const Vector3 target = collider->transform()->position();
    const Vector3 toTarget = target - origin;
    const float distance = glm::length(toTarget);
    // A target exactly at the origin has no direction and is passed over.
    if (distance <= 0) continue;
    const Vector3 direction = toTarget / distance;
    // Strictly inside the half angle, measured in three dimensions.
    if (!(Angle(forward, direction) < ViewAngle * 0.5f)) continue;
    // The ray ends at the target, so only obstacles in between hide it.
    if (Physics::Raycast(origin, direction, distance, m_ObstacleMask)) continue;

    if (!gameManager) return;
    const bool godMode = gameManager->GameConfiguration && gameManager->GameConfiguration->GodMode;
    // God mode prevents the catch only inside the editor; elsewhere the setting has no effect.
    if ((godMode && Application::IsEditor()) || m_Destroyed) return;
    if (gameManager->GameState() != GameState::GAMESTARTED) return;
    Catch(*gameManager, target);
  }
}

// The spotter is stored before GameOver is called, so whatever that call sets off can already ask
// which guard it was.
void FieldOfView::Catch(GameManager& i_GameManager, const Vector3& i_Target) {
  if (m_EmojiAngry && !m_EmojiAngry->isEmitting()) m_EmojiAngry->Play();
  m_PlayerSpotted = true;
  if (Guard* owner = m_PatrolMovement.Get()) {
    owner->SetEnabled(false);
    // Turns about the vertical axis alone, so a target at another height does not tilt the guard.
    // The id lets OnDestroy end the turn.
    Tween::LookAt(owner->transform(), i_Target, kTurnToTargetSeconds, AxisConstraint::Y).SetId(this);
  }
  if (m_MeshRenderer) m_MeshRenderer->SetSharedMaterial(i_GameManager.GameCalibration().CaughtFOV);
  i_GameManager.SetGuardSpotter(GetComponent<Guard>());
  i_GameManager.GameOver(GameOverType::DEFAULT);
}

void FieldOfView::LateUpdate() {
  // The mesh is only seen: a run that draws nothing leaves it as it is.
  if (RenderWorld::Current().drawn()) DrawFieldOfView();
}

FieldOfView::MeshInputs FieldOfView::CurrentMeshInputs() const {
  // 16 matrix floats, 4 for the rotation, 3 for the position, 5 settings and 1 int make 29
  // four-byte values. A new input of the scan must be added to the struct, to this count and to
  // the assignments below, or a change in it would leave the old mesh standing.
  static_assert(sizeof(MeshInputs) == 29 * 4, "compared bit for bit: no padding");
  MeshInputs inputs;
  std::memset(&inputs, 0, sizeof inputs);
  inputs.localToWorld = transform()->localToWorldMatrix();
  inputs.rotation = transform()->rotation();
  inputs.position = transform()->position();
  inputs.viewAngle = ViewAngle;
  inputs.viewRadius = ViewRadius;
  inputs.meshResolution = m_MeshResolution;
  inputs.edgeDstThreshold = m_EdgeDstThreshold;
  inputs.maskCutawayDst = m_MaskCutawayDst;
  inputs.edgeResolveIterations = m_EdgeResolveIterations;
  return inputs;
}

void FieldOfView::DrawFieldOfView() {
  // Has to run even on frames that end early: it reports whether the obstacles changed and fills
  // the fan for the casts below.
  const bool obstaclesChanged = m_Fan.Gather(transform()->position(), ViewRadius, m_ObstacleMask);
  const MeshInputs inputs = CurrentMeshInputs();
  if (!obstaclesChanged && viewMesh && viewMesh->Version() == m_MeshBuiltVersion &&
      std::memcmp(&inputs, &m_MeshBuiltFrom, sizeof inputs) == 0)
    return;  // the guard stood still among still obstacles: last frame's mesh is this frame's
  // Half-way cases round to the even neighbour, as the default rounding mode does.
  const int stepCount = int(std::nearbyint(ViewAngle * m_MeshResolution));
  // A closed cone (no steps) casts its single ray straight ahead instead of dividing by zero.
  const float stepAngleSize = stepCount > 0 ? ViewAngle / float(stepCount) : 0.0f;
  const float yaw = transform()->eulerAngles().y;

  // The scan's rays all at once (four at a time through the fan), then its edges in order.
  m_ScanDirections.resize(size_t(stepCount) + 1);
  // One ray more than steps, so both borders of the cone get one: 60 degrees at 0.5 rays per
  // degree make 30 steps of 2 degrees and 31 rays.
  m_ScanHits.resize(size_t(stepCount) + 1);
  for (int i = 0; i <= stepCount; ++i)
    m_ScanDirections[size_t(i)] = DirFromAngle(yaw - ViewAngle / 2 + stepAngleSize * float(i), true);
  m_Fan.Cast(m_ScanDirections, ViewRadius, m_ScanHits);

  m_ViewPoints.clear();
  ViewCastInfo oldViewCast;
  for (int i = 0; i <= stepCount; ++i) {
    const float angle = yaw - ViewAngle / 2 + stepAngleSize * float(i);
    const ViewCastInfo newViewCast = ToViewCast(m_Fan, m_ScanHits[size_t(i)], m_ScanDirections[size_t(i)], angle);
    if (i > 0) {
      const bool edgeDstThresholdExceeded = std::fabs(oldViewCast.dst - newViewCast.dst) > m_EdgeDstThreshold;
      // An edge lies between two rays when just one of them hit, or when both hit at clearly
      // different depths, such as a near pillar before a far wall.
      if (oldViewCast.hit != newViewCast.hit || (oldViewCast.hit && newViewCast.hit && edgeDstThresholdExceeded)) {
        const EdgeInfo edge = FindEdge(m_Fan, oldViewCast, newViewCast);
        // Edge points go in before the new ray's own point, which keeps the list sorted by angle
        // as the triangle fan requires.
        if (edge.pointA != Vec3::zero) m_ViewPoints.push_back(edge.pointA);
        if (edge.pointB != Vec3::zero) m_ViewPoints.push_back(edge.pointB);
      }
    }
    m_ViewPoints.push_back(newViewCast.point);
    oldViewCast = newViewCast;
  }

  const int pointCount = int(m_ViewPoints.size());
  m_Vertices.resize(size_t(pointCount) + 1);
  // The tip of the cone is the object's own origin and does not get the cutaway; only the outer
  // points are pushed along local z.
  m_Vertices[0] = Vec3::zero;
  const Vector3 cutaway(0, 0, m_MaskCutawayDst);
  // One world-to-local matrix for the whole cone, not an inverse per vertex.
  const Matrix4 worldToLocal = glm::inverse(transform()->localToWorldMatrix());
  for (int k = 0; k < pointCount; ++k)
    m_Vertices[size_t(k) + 1] = Vector3(worldToLocal * Vector4(m_ViewPoints[size_t(k)], 1)) + cutaway;
  if (!viewMesh) return;
  // The triangles fan out from the origin, so they depend on the count alone: a mesh left as the
  // last build made it, with as many vertices, keeps them.
  if (viewMesh->Version() == m_MeshBuiltVersion && viewMesh->vertexCount() == pointCount + 1) {
    viewMesh->SetVertices(m_Vertices);
  } else {
    // Neighbouring points form one triangle with the tip: 31 points give 32 vertices, 30 triangles
    // and 90 indices. A single point gives none.
    m_Triangles.resize(pointCount > 1 ? size_t(pointCount - 1) * 3 : 0);
    for (int k = 0; k + 1 < pointCount; ++k) {
      m_Triangles[size_t(k) * 3] = 0;
      m_Triangles[size_t(k) * 3 + 1] = k + 1;
      m_Triangles[size_t(k) * 3 + 2] = k + 2;
    }
    // Emptied first, so that old triangles do not refer to vertices missing from a shorter list.
    viewMesh->Clear();
    viewMesh->SetVertices(m_Vertices);
    viewMesh->SetTriangles(m_Triangles);
  }
  viewMesh->RecalculateNormals();
  m_MeshBuiltFrom = inputs;
  // Read after the last write to the mesh. Taken any earlier it would not match next frame, and
  // the mesh would be rebuilt although nothing had changed.
  m_MeshBuiltVersion = viewMesh->Version();
}

// Ends the turn begun in Catch, which carries this component as its id.
void FieldOfView::OnDestroy() { Tween::Kill(this); }

TIPTOE_COMPONENT(FieldOfView, engine::Behaviour) {
  type.Field("m_MeshResolution", &FieldOfView::m_MeshResolution);
  type.Field("m_EdgeResolveIterations", &FieldOfView::m_EdgeResolveIterations);
  type.Field("m_EdgeDstThreshold", &FieldOfView::m_EdgeDstThreshold);
  type.Field("m_TargetMask", &FieldOfView::m_TargetMask);
  type.Field("m_ObstacleMask", &FieldOfView::m_ObstacleMask);
  type.Field("m_MaskCutawayDst", &FieldOfView::m_MaskCutawayDst);
  type.Field("m_ViewMeshFilter", &FieldOfView::m_ViewMeshFilter);
  type.Field("m_MeshRenderer", &FieldOfView::m_MeshRenderer);
  type.Field("m_PatrolMovement", &FieldOfView::m_PatrolMovement);
  type.Field("m_EmojiAngry", &FieldOfView::m_EmojiAngry);
  type.Field("ViewRadius", &FieldOfView::ViewRadius);
  type.Field("ViewAngle", &FieldOfView::ViewAngle);
}
