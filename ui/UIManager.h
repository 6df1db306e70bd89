#pragma once
// Owns the screen-space panels and switches them on the game manager's level events: the
// pre-game panel while a level waits for its first touch, the HUD once it runs, the input panel
// of the moment (the single surface, or the left/right pair from a fork node to the next
// checkpoint) and the level-complete and level-failed screens. Lives for the whole run.
#include "engine/core/Ref.h"
#include "game/Singleton.h"

namespace engine {
class GameObject;
}
class GameManager;
class ModuleModifier;
class NodePosition;
class IngamePanel;
class PregamePanel;

class UIManager : public Singleton<UIManager> {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> LevelCompletePanel;
  engine::Ref<engine::GameObject> LevelFailedPanel;
  engine::Ref<engine::GameObject> InGamePanel;
  engine::Ref<engine::GameObject> PreGamePanel;
  engine::Ref<engine::GameObject> DualInputPanel;
  engine::Ref<engine::GameObject> SingleInputPanel;

 private:
  engine::Ref<GameManager> m_GameManager;

 public:
  // Looked up on every read; null when the panel object or its component is missing.
  ::IngamePanel* IngamePanel() const;
  ::PregamePanel* PregamePanel() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void onLevelLoaded(int i_Level);
  void onLevelStarted(int i_Level);
  void onLevelFailed(int i_Level);
  void onLevelCompleted(int i_Level);
  void onHideReached(ModuleModifier* i_Module);
  void onDualReached(ModuleModifier* i_Module, NodePosition* i_Left, NodePosition* i_Right);
};
