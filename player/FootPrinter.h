#pragma once
// An invisible shadow that lays the path preview: put at the character's position and given the
// path to the target node, it walks ahead at its own speed, dropping a mark (a footprint, or a
// line segment with a pointer now and then) at fixed intervals. Marks still ahead of the
// character show at a set opacity; marks it has passed fade out. Marks are independent objects
// in world space and stay until the trail is cleared; cleared marks wait in a pool for the next
// trail, so walking creates and destroys no objects once the pool has grown.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "player/TemplatePool.h"

namespace engine {
class NavMeshAgent;
class NavMeshPath;
class Rigidbody;
class SpriteRenderer;
struct Template;
}  // namespace engine
class GameManager;
struct GameCalibration;

class FootPrinter : public engine::Behaviour {
 public:
  // ---- scene data ----
  engine::Ref<engine::NavMeshAgent> m_NavMeshAgent;
  std::vector<engine::Template*> m_FootPrefabs;  // two footprints, used alternately
  engine::Ref<engine::GameObject> m_Player;      // passed marks fade out
  engine::Ref<engine::Rigidbody> m_Rigidbody;
  engine::Template* m_Line = nullptr;
  engine::Template* m_Pointer = nullptr;

  std::vector<engine::Ref<engine::GameObject>> m_FootSprites;     // printed marks, in order
  std::vector<engine::Ref<engine::GameObject>> m_PointerSprites;  // printed pointers, in order
  const GameCalibration* m_GameCalibration = nullptr;
  engine::Vector3 m_Destination{0, 0, 0};
  bool m_IsMoving = false;
  float m_LastFrame = 0;
  int m_PrefabIndex = 0;  // never reset, so footprints alternate across trails too
  engine::Ref<GameManager> m_GameManager;
  engine::Vector3 m_StartPosition{0, 0, 0};
  int m_LinePrintCounter = 0;
  int m_SkipFirstCount = 0;

  // A new trail from i_Start to i_targetDestination along the precomputed path; without
  // printing the shadow walks silently and is not stopped at the end by this component.
  void SetDestination(const engine::Vector3& i_Start, const engine::Vector3& i_targetDestination,
                      engine::NavMeshPath* i_Path, bool i_print = true);
  void clearFootsteps();
  // Back to the start, stopped and cleared (called by the player at level load and continue).
  void onLevelLoaded();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Cleared marks waiting to be printed again.
  const TemplatePool& Marks() const { return m_TemplatePool; }

 private:
  void PrintMark();
  void PrintFootprint();
  void PrintLine();
  engine::GameObject* CreateMark(engine::Template* i_Template);
  void Stop();
  // Each mark's sprite, found once: o_Sprites[i] belongs to i_Marks[i] while its mark matches.
  struct MarkSprite {
    engine::Ref<engine::GameObject> mark;
    engine::Ref<engine::SpriteRenderer> sprite;
  };
  void Fade(const std::vector<engine::Ref<engine::GameObject>>& i_Marks, std::vector<MarkSprite>& o_Sprites,
            float i_MaxOpacity, float i_PlayerDistance);

  TemplatePool m_TemplatePool;
  std::vector<MarkSprite> m_FootSpriteCache, m_PointerSpriteCache;
  // The footprint that closes a trail, printed one interval after the arrival (time it is due).
  bool m_LastPrintPending = false;
  float m_LastPrintAt = 0;
};
