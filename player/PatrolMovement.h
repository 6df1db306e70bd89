#pragma once
// A walking guard: back and forth along its waypoints, pausing 2 s at both ends of the row,
// with a forward tilt and a bounce of its visible body while it walks.
//   waypoints 0 -> 1 -> ... -> N-1 -> N-2 -> ... -> 0 -> 1 ...; the first waypoint reached
//   at level start is waypoint 0, which also starts a pause.
// Expects at least two waypoints.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "player/Guard.h"

class FieldOfView;
class GameManager;
class GuardNodes;
class ModuleModifier;

class PatrolMovement : public Guard {
 public:
  std::vector<engine::Ref<GuardNodes>> m_NodesPosition;  // waypoints in walking order (scene data)
  float m_MoveSpeed = 0.0f;                              // units per second (scene data)
  engine::Ref<FieldOfView> m_FieldOfView;                // this guard's vision cone (scene data)
  engine::Ref<engine::GameObject> m_Mesh;                // visible body; its id tags the tilt and bounce tweens (scene data)
  int m_NodeIndex = 0;
  int m_LastIndex = 1;
  engine::Ref<GameManager> m_GameManager;
  float m_BreakTime = 0.0f;
  bool m_LevelLoaded = false;

  void DestroyGuard(std::function<void()> i_Action) override;

  // The waypoint after `i_Current`, coming from `i_Last`, on a row of `i_Count`: onwards in the
  // same direction, turning back at either end.
  static int NextNodeIndex(int i_Current, int i_Last, int i_Count);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  void onLevelLoaded(int i_Level);
  void onParentModuleReached(ModuleModifier* i_ModuleModifier);

 private:
  engine::Vector3 WaypointPosition(int i_Index) const;
  bool HasWaypoint(int i_Index) const;
  void Walk();
  void Pause();
};
