#pragma once
// The heads-up display while a level runs: the level number, the module-progress strip (a slot
// fills when the player starts moving into the next module), the diamond counter's colours, the
// input hints, the tap tutorial (at an attack point, unless weapons fire by themselves), the hold
// tutorial (whenever the player should hold to move on) and the retry button. It follows the game
// manager's events and the primary pointer, and changes the game only through the retry button.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/ColorThemeData.h"
#include "game/GameEnums.h"
#include "ui/HUDData.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine
class GameManager;
class ModuleModifier;
class NodePosition;


class IngamePanel : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::Text> m_LevelRank;
  engine::Ref<engine::Text> m_StageText;
  engine::Ref<engine::Text> m_DiamondCountText;
  std::vector<engine::Ref<engine::Text>> m_InputTexts;
  std::vector<engine::Ref<engine::Image>> m_InputIcons;
  engine::Ref<engine::GameObject> m_TapTut;
  engine::Ref<engine::GameObject> m_HoldTut;
  engine::Ref<engine::RectTransform> m_RightGroup;  // nothing reads the two groups
  engine::Ref<engine::RectTransform> m_LeftGroup;
  engine::Ref<engine::GameObject> m_SingleInputPanel;
  engine::Ref<engine::GameObject> m_DualInputPanel;
  engine::Ref<engine::Image> m_LevelLineUI;
  engine::Ref<engine::Image> m_DiamondLineUI;
  engine::Sprite* m_CompletedSprite = nullptr;
  engine::Sprite* m_UncompletedSprite = nullptr;
  std::vector<HUDData> HUDDatas;
  // Entry 0 is the variant without progress; entry k >= 1 is described by HUDDatas[k - 1].
  std::vector<engine::Ref<engine::GameObject>> HUDS;
  engine::Ref<engine::Button> m_RetryButton;

 private:
  engine::Ref<GameManager> m_GameManager;
  ::ColorThemeData m_ColorThemeData;  // nothing reads it
  bool m_PlayerOnAttack = false;
  bool m_Transitioning = false;
  HUDData m_ChosenHUD;
  int m_ModuleIndex = 0;
  int m_LastIndex = 0;  // nothing reads it
  bool m_ModuleComplete = false;

 public:
  void SetTextColors(const ::ColorThemeData& i_ColorTheme);
  void Retry_OnClick();

  // For tools and tests.
  bool PlayerOnAttack() const { return m_PlayerOnAttack; }
  bool Transitioning() const { return m_Transitioning; }
  int ModuleIndex() const { return m_ModuleIndex; }
  const HUDData& ChosenHUD() const { return m_ChosenHUD; }

  void Awake() override;
  void Update() override;

 private:
  void ChooseHUD();
  bool PlainHUDActive() const;
  void SetSlotSprite(int i_Slot, engine::Sprite* i_Sprite);
  void ShowHints(bool i_Dual);
  void onLevelFailed(int i_Level);
  void onLevelComplete(int i_Level);
  void onLevelLoaded(int i_Level);
  void onLevelStarted(int i_Level);
  void onHideReached(ModuleModifier* i_Module);
  void onAttackAreaReached(ModuleModifier* i_Module);
  void onGuardDestroyed(ModuleModifier* i_Module);
  void onPointerDown(TapCode i_TapCode);
  void onModuleTransition(ModuleModifier* i_Module);
  void onDualReached(ModuleModifier* i_Module, NodePosition* i_Left, NodePosition* i_Right);
  void onModuleComlete(ModuleModifier* i_Module);
  void onLevelContinue(int i_Level);
  void PointerUpRule();
  engine::Coroutine FillSlotOnTransition();
};
