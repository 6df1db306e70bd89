#pragma once
// A guard's cone of sight: the game's detection rule and its most visible feedback.
//  - Every frame (Update) it looks for targets inside ViewRadius and ViewAngle with a clear line
//    of sight; a target seen while the game runs is a catch: the guard stops and turns to it, the
//    cone turns to the caught look and narrows to 13 degrees, and the level fails.
//  - After every frame (LateUpdate) it casts rays across its angle, bisects the edges where
//    walls begin or end, and writes the cut cone into "View Mesh" on the floor; not in a run that
//    draws nothing (RenderWorld::drawn), where the mesh has no use.
//  - A killed guard's cone (DestroyFOV) closes and never detects again.
// The buffers of the scan and of the mesh are kept between frames, so a steady frame allocates
// nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RayFan.h"

namespace engine {
class Collider;
class Mesh;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine
class GameManager;
class Guard;

class FieldOfView : public engine::Behaviour {
 public:
  struct ViewCastInfo {
    bool hit = false;             // the ray met an obstacle
    engine::Vector3 point{0, 0, 0};  // where it ended
    float dst = 0;                // its length
    float angle = 0;              // its world yaw in degrees
  };
  struct EdgeInfo {
    engine::Vector3 pointA{0, 0, 0};  // last ray end on the near side of the edge (zero: none)
    engine::Vector3 pointB{0, 0, 0};  // first ray end on the far side (zero: none)
  };

  // ---- scene data ----
  float m_MeshResolution = 0;      // rays per degree of ViewAngle
  int m_EdgeResolveIterations = 0;
  float m_EdgeDstThreshold = 0;
  engine::LayerMask m_TargetMask;
  engine::LayerMask m_ObstacleMask;
  float m_MaskCutawayDst = 0.1f;
  engine::Ref<engine::MeshFilter> m_ViewMeshFilter;
  engine::Ref<engine::MeshRenderer> m_MeshRenderer;
  engine::Ref<Guard> m_PatrolMovement;
  engine::Ref<engine::ParticleSystem> m_EmojiAngry;

  std::shared_ptr<engine::Mesh> viewMesh;
  bool m_Destroyed = false;
  bool m_PlayerSpotted = false;

  float ViewRadius = 0;
  float ViewAngle = 0;  // full opening in degrees

  // The guard is killed: the cone closes and stops detecting.
  void DestroyFOV();
  // Unit direction in the horizontal plane for a yaw; the object's own yaw is added first
  // unless the angle is global.
  engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
  ViewCastInfo ViewCast(float globalAngle) const;
  // How far a point is from being seen by this cone, by the same rule as a catch: the largest of
  // its distance beyond ViewRadius, its sideways distance outside ViewAngle and its depth behind
  // an obstacle. 0 when the cone would see it; a closed cone sees nothing (infinity).
  float DistanceOutOfSight(const engine::Vector3& i_Point) const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void FindVisibleTargets();
  void Catch(GameManager& i_GameManager, const engine::Vector3& i_Target);
  void DrawFieldOfView();
  // The scan's rays go through a fan gathered once for the whole cone.
  ViewCastInfo ViewCast(const engine::RayFan& fan, float globalAngle) const;
  ViewCastInfo ToViewCast(const engine::RayFan& fan, const engine::RayFan::Hit& hit, const engine::Vector3& dir,
                          float globalAngle) const;
  EdgeInfo FindEdge(const engine::RayFan& fan, ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;

  // What the scan reads besides the obstacles in reach, kept bit for bit from the last mesh
  // built: when neither this nor the gathered obstacles changed, the scan would write the very
  // same mesh again.
  struct MeshInputs {
    engine::Matrix4 localToWorld;
    engine::Quaternion rotation;
    engine::Vector3 position;
    float viewAngle, viewRadius, meshResolution, edgeDstThreshold, maskCutawayDst;
    int edgeResolveIterations;
  };
  MeshInputs CurrentMeshInputs() const;

  std::vector<engine::Collider*> m_TargetsInRadius;  // reused every frame
  engine::RayFan m_Fan;
  MeshInputs m_MeshBuiltFrom{};
  uint64_t m_MeshBuiltVersion = 0;  // the mesh's version after the last build; 0: none
  std::vector<engine::Vector3> m_ScanDirections;
  std::vector<engine::RayFan::Hit> m_ScanHits;
  std::vector<engine::Vector3> m_ViewPoints;
  std::vector<engine::Vector3> m_Vertices;
  std::vector<int> m_Triangles;
};
