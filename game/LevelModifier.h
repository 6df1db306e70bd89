#pragma once
// The root component of a level object. Before its first frame it picks the level's colour theme,
// builds the chain of modules from the current specification's templates (one every
// `ModuleDistance` units along +Z, a template possibly repeated when diamonds are on), places the
// explosion area and the finish line, moves the weapon spawners out for a wide level, collects
// every path node, registers itself with the game manager (which announces the loaded level) and
// paints the level with its theme.
//
// During play it hands out the next node of the path across modules; after a failure it can
// rebuild the module the player is in for a continue, at the same place in the level.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ColorThemeData.h"
#include "game/GameEnums.h"

namespace engine {
class Renderer;
struct Template;
}  // namespace engine
class ExplosionSpawner;
class GameManager;
class Guard;
class ModuleModifier;
class NodePosition;
class WeaponSpawner;

class LevelModifier : public engine::Behaviour {
 public:
  std::vector<engine::Ref<NodePosition>> m_NodePositions;  // scene data; nothing reads it
  std::vector<engine::Ref<Guard>> m_Guards;              // scene data; nothing reads it
  bool m_DestroyOnStart = false;                           // scene data: the level object removes itself
  engine::Ref<engine::GameObject> m_FinishedLine;          // scene data: a child of the level object
  engine::Template* m_HostageModulePrefab = nullptr;       // scene data
  LevelSize m_LevelSize = LevelSize::SMALL;                // scene data
  std::vector<engine::Ref<engine::Renderer>> m_Grounds;    // scene data: themed with Ground
  std::vector<engine::Ref<engine::Renderer>> m_SideWalls;  // scene data: themed with SideWalls
  std::vector<engine::Ref<engine::Renderer>> m_TopRoof;    // scene data: themed with TopRoof
  engine::Ref<GameManager> m_GameManager;
  std::vector<engine::Ref<ModuleModifier>> m_ModuleModifier;    // the modules in play order
  std::vector<engine::Ref<WeaponSpawner>> m_WeaponSpawners;   // every spawner of the level
  int m_DiamondPerLevel = 0;      // scene data: how many extra module copies assembly may still add
  int m_CurrentModuleIndex = 0;   // the module that hands out the next node
  int m_CurrentHidepointIndex = 0;  // 0-based position of the node last looked up by GetHidepointByIndex
  int m_LastIndex = 0;            // the module the player entered last
  engine::Ref<ExplosionSpawner> m_ExplosiveArea;
  std::vector<engine::Ref<NodePosition>> m_HidePoints;  // every node of every module, in module order

  // The level's colour theme (valid once HasColorTheme()).
  const ::ColorThemeData& ColorThemeData() const { return m_ColorThemeData; }
  bool HasColorTheme() const { return m_HasColorTheme; }
  int CurrentModuleIndex() const { return m_CurrentModuleIndex; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The next node the player is to walk to, or null at the end of the path.
  NodePosition* GetNextNode();
  ModuleModifier* GetCurrentModule() const;
  // Every guard on an active object of this level.
  std::vector<Guard*> GetGuards() const;
  // The node's 1-based position among all nodes of the level, 0 when it is not one of them.
  int GetHidepointByIndex(NodePosition* i_NodePosition);
  // Rebuilds the module the player is in and continues the level.
  void LevelContinue();

  void onLevelCompleted(int i_Level);
  void onNextModuleReached(ModuleModifier* i_ModuleModifier);

 private:
  ::ColorThemeData m_ColorThemeData;
  bool m_HasColorTheme = false;
  // The template each module object was built from, so that a continue can build it afresh.
  struct BuiltModule {
    engine::Ref<engine::GameObject> root;
    engine::Template* source = nullptr;
  };
  std::vector<BuiltModule> m_BuiltModules;

  void chooseColorTheme();
  void assemble();
  engine::GameObject* createModule(engine::Template* i_Template);
  void collectModulesAndSpawners();
  void collectWeaponSpawners();
  void spreadWeaponSpawners();
  void collectHidePoints();
  void applyColorTheme();
  BuiltModule* builtModuleOf(ModuleModifier* i_ModuleModifier);
};
