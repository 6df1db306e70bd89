/*
 * Turns game events and pointer state into visible parts of the HUD. Awake subscribes to the game
 * manager and picks one progress variant; from then on the event handlers show or hide tutorials
 * and hint panels, while Update handles holding and releasing the pointer. The handlers share
 * three pieces of state: whether the player is at an attack point, whether a module transition is
 * running, and the index of the next slot to fill. onLevelLoaded resets these. Slot filling spans
 * two events: module completion starts a coroutine, and the following transition lets it continue.
 */
#include "ui/IngamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/GameManagerLookup.h"
#include "player/PlayerMovement.h"
#include "ui/PanelGraphics.h"

TIPTOE_STRUCT(HUDData) {
  type.Field("CurrentLevelText", &HUDData::CurrentLevelText);
  type.Field("NextLevelText", &HUDData::NextLevelText);
  type.Field("Modules", &HUDData::Modules);
}

TIPTOE_COMPONENT(IngamePanel, engine::Behaviour) {
  type.Field("m_LevelRank", &IngamePanel::m_LevelRank);
  type.Field("m_StageText", &IngamePanel::m_StageText);
  type.Field("m_DiamondCountText", &IngamePanel::m_DiamondCountText);
  type.Field("m_InputTexts", &IngamePanel::m_InputTexts);
  type.Field("m_InputIcons", &IngamePanel::m_InputIcons);
  type.Field("m_TapTut", &IngamePanel::m_TapTut);
  type.Field("m_HoldTut", &IngamePanel::m_HoldTut);
  type.Field("m_RightGroup", &IngamePanel::m_RightGroup);
  type.Field("m_LeftGroup", &IngamePanel::m_LeftGroup);
  type.Field("m_SingleInputPanel", &IngamePanel::m_SingleInputPanel);
  type.Field("m_DualInputPanel", &IngamePanel::m_DualInputPanel);
  type.Field("m_LevelLineUI", &IngamePanel::m_LevelLineUI);
  type.Field("m_DiamondLineUI", &IngamePanel::m_DiamondLineUI);
  type.Field("m_CompletedSprite", &IngamePanel::m_CompletedSprite);
  type.Field("m_UncompletedSprite", &IngamePanel::m_UncompletedSprite);
  type.Field("HUDDatas", &IngamePanel::HUDDatas);
  type.Field("HUDS", &IngamePanel::HUDS);
  type.Field("m_RetryButton", &IngamePanel::m_RetryButton);
}

namespace {
// The Show helpers skip unassigned scene references, so the handlers can call them without checks
// of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
void Show(const engine::Ref<engine::Button>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}
void SetNumber(const engine::Ref<engine::Text>& label, int number) {
  // Without the leading ::, name lookup would stop at this overload in the unnamed namespace and
  // not reach the global function that takes a Text.
  if (label) ::SetNumber(*label, number);
}
}  // namespace

void IngamePanel::Awake() {
  m_GameManager = FindGameManager();
  if (GameManager* gm = m_GameManager.Get()) {
    gm->OnLevelFailed.Add(this, &IngamePanel::onLevelFailed);
    gm->OnLevelCompleted.Add(this, &IngamePanel::onLevelComplete);
    gm->OnLevelLoaded.Add(this, &IngamePanel::onLevelLoaded);
    gm->OnLevelStarted.Add(this, &IngamePanel::onLevelStarted);
    gm->OnCheckPointReached.Add(this, &IngamePanel::onHideReached);
    gm->OnAttackedPointReached.Add(this, &IngamePanel::onAttackAreaReached);
    gm->OnGuardDestroyed.Add(this, &IngamePanel::onGuardDestroyed);
    gm->OnPointerDown.Add(this, &IngamePanel::onPointerDown);
    gm->OnModuleTransition.Add(this, &IngamePanel::onModuleTransition);
    gm->OnDualNodeReached.Add(this, &IngamePanel::onDualReached);
    gm->OnModuleComplete.Add(this, &IngamePanel::onModuleComlete);
    gm->OnContinueLevel.Add(this, &IngamePanel::onLevelContinue);
  }
  // The variant is chosen once, here, and copied into m_ChosenHUD. Switching HUDS objects later
  // does not change which labels and slots are driven.
  ChooseHUD();
  if (m_RetryButton) m_RetryButton->onClick.AddListener(this, &IngamePanel::Retry_OnClick);
}

// The last active progress variant wins; entry 0 is never chosen.
void IngamePanel::ChooseHUD() {
  // Starting at 1 keeps k - 1 from wrapping. With HUDS[1] and HUDS[2] both active, the loop does
  // not stop at the first, so HUDDatas[1] is the one kept. If none matches, m_ChosenHUD stays
  // empty and the slot code has nothing to touch.
  for (size_t k = 1; k < HUDS.size(); ++k)
    if (HUDS[k] && HUDS[k]->activeSelf() && k - 1 < HUDDatas.size()) m_ChosenHUD = HUDDatas[k - 1];
}

bool IngamePanel::PlainHUDActive() const { return !HUDS.empty() && HUDS[0] && HUDS[0]->activeSelf(); }

void IngamePanel::SetTextColors(const ::ColorThemeData& i_ColorTheme) {
  if (m_LevelRank) m_LevelRank->SetColor(i_ColorTheme.LevelRankColor);
  if (m_StageText) m_StageText->SetColor(i_ColorTheme.LevelRankColor);
  if (m_DiamondCountText) m_DiamondCountText->SetColor(i_ColorTheme.DiamondCountColor);
  if (m_LevelLineUI) m_LevelLineUI->SetColor(i_ColorTheme.LevelUILineAccentTint);
  if (m_DiamondLineUI) m_DiamondLineUI->SetColor(i_ColorTheme.DiamondUILineAccentTint);
  for (const auto& text : m_InputTexts)
    if (text) text->SetColor(i_ColorTheme.InputGuideColor);
  for (const auto& icon : m_InputIcons)
    if (icon) icon->SetColor(i_ColorTheme.InputGuideColor);
}

void IngamePanel::Retry_OnClick() {
  if (GameManager* gm = m_GameManager.Get()) gm->ReloadLevel();
}

// A slot outside the chosen variant is left alone: a level with more modules than slots shows
// the slots there are.
void IngamePanel::SetSlotSprite(int i_Slot, engine::Sprite* i_Sprite) {
  // The negative test must come before the cast to size_t, which would turn -1 into a huge index.
  if (i_Slot < 0 || size_t(i_Slot) >= m_ChosenHUD.Modules.size() || !m_ChosenHUD.Modules[size_t(i_Slot)]) return;
  if (auto* image = m_ChosenHUD.Modules[size_t(i_Slot)]->GetComponent<engine::Image>()) image->SetSprite(i_Sprite);
}

void IngamePanel::ShowHints(bool i_Dual) {
  Show(m_DualInputPanel, i_Dual);
  Show(m_SingleInputPanel, !i_Dual);
}

void IngamePanel::onLevelLoaded(int i_Level) {
  Show(m_RetryButton, false);
  m_Transitioning = false;
  m_ModuleIndex = 0;
  ShowHints(false);
  // Pads to two digits: level 7 reads "07" and level 12 reads "12".
  if (m_LevelRank) ::SetNumber(*m_LevelRank, i_Level, i_Level < 10 ? "0{0}" : "{0}");
  Show(m_TapTut, false);
  Show(m_HoldTut, false);
  m_PlayerOnAttack = false;
  // The resets above apply to every variant; the rest concerns the progress strip, which the plain
  // variant lacks.
  if (PlainHUDActive()) return;

  GameManager* gm = m_GameManager.Get();
  if (!gm) return;
  // The rank counts from 1, so rank 7 gives index 6 and the strip's ends read 7 and 8.
  const int index = gm->GetLevelRank() - 1;
  SetNumber(m_ChosenHUD.CurrentLevelText, index + 1);
  SetNumber(m_ChosenHUD.NextLevelText, index + 2);
  // Every slot is emptied and hidden first, so slots used by a longer previous level do not
  // linger. The loop below then shows one per module: with five slots and three modules, the first
  // three appear.
  for (const auto& slot : m_ChosenHUD.Modules) {
    if (!slot) continue;
    if (auto* image = slot->GetComponent<engine::Image>()) image->SetSprite(m_UncompletedSprite);
    slot->gameObject()->SetActive(false);
  }
  const size_t modules = gm->Specification().ModulePrefabs.size();
  for (size_t i = 0; i < modules && i < m_ChosenHUD.Modules.size(); ++i)
    if (m_ChosenHUD.Modules[i]) m_ChosenHUD.Modules[i]->gameObject()->SetActive(true);
}

void IngamePanel::onLevelStarted(int) {
  Show(m_RetryButton, true);
  Show(m_HoldTut, true);
}

void IngamePanel::Update() {
  GameManager* gm = m_GameManager.Get();
  if (!gm || gm->GameState() != GameState::GAMESTARTED) return;
  // Release is tested before hold, so a frame that reports both follows the release rule.
  if (engine::Input::PointerReleased()) PointerUpRule();
  else if (engine::Input::PointerHeld()) Show(m_HoldTut, false);
}

void IngamePanel::PointerUpRule() {
  GameManager* gm = m_GameManager.Get();
  if (!m_PlayerOnAttack && gm && gm->GameState() != GameState::GAMEOVER) {
    // During a transition the prompt is left as it is, since onModuleTransition has already hidden
    // it and the next point reached decides what to show.
    if (!m_Transitioning) Show(m_HoldTut, true);
  } else {
    Show(m_HoldTut, false);
  }
}

void IngamePanel::onPointerDown(TapCode) {
  Show(m_TapTut, false);
  Show(m_HoldTut, false);
}

void IngamePanel::onHideReached(ModuleModifier*) {
  GameManager* gm = m_GameManager.Get();
  // A point reached after the game is over must not bring back the hints that onLevelFailed has
  // hidden.
  if (gm && gm->GameState() == GameState::GAMEOVER) return;
  m_Transitioning = false;
  ShowHints(false);
  m_PlayerOnAttack = false;
  Show(m_HoldTut, true);
}

void IngamePanel::onAttackAreaReached(ModuleModifier*) {
  m_Transitioning = false;
  ShowHints(false);
  // From here on, releasing the pointer hides the hold tutorial instead of showing it, until
  // another event clears the flag.
  m_PlayerOnAttack = true;
  GameManager* gm = m_GameManager.Get();
  if (gm && !gm->GameCalibration().AutoToggleWeapon) Show(m_TapTut, true);
}

void IngamePanel::onGuardDestroyed(ModuleModifier*) {
  m_PlayerOnAttack = false;
  const PlayerMovement* player = PlayerMovement::Instance();
  // A player already on the move needs no prompt to hold. A missing player counts as standing
  // still.
  if (!player || !player->IsMoving()) Show(m_HoldTut, true);
  Show(m_TapTut, false);
}

void IngamePanel::onDualReached(ModuleModifier*, NodePosition*, NodePosition*) {
  m_Transitioning = false;
  ShowHints(true);
  m_PlayerOnAttack = false;
}

void IngamePanel::onModuleTransition(ModuleModifier*) {
  m_Transitioning = true;
  Show(m_HoldTut, false);
  // Releases the coroutine waiting in FillSlotOnTransition. Despite its name, the flag is cleared
  // when a module completes and set when the transition begins.
  m_ModuleComplete = true;
}

void IngamePanel::onModuleComlete(ModuleModifier*) {
  // Must be cleared before the coroutine starts; a true left over from the previous transition
  // would end its wait too early.
  m_ModuleComplete = false;
  StartCoroutine(FillSlotOnTransition());
}

// A module's slot fills when the player starts moving into the next module.
engine::Coroutine IngamePanel::FillSlotOnTransition() {
  co_await engine::WaitUntil([this] { return m_ModuleComplete; });
  GameManager* gm = m_GameManager.Get();
  const LevelModifier* level = gm ? gm->LevelModifier() : nullptr;
  // Fills a slot only if the level has moved on: with m_ModuleIndex 0 and current module 1, slot 0
  // fills and the index becomes 1. If two coroutines were waiting for the same transition, the
  // second then finds 1 equal to 1 and fills nothing.
  if (level && m_ModuleIndex != level->CurrentModuleIndex()) {
    SetSlotSprite(m_ModuleIndex, m_CompletedSprite);
    ++m_ModuleIndex;
  }
}

void IngamePanel::onLevelComplete(int) {
  Show(m_RetryButton, false);
  // The coroutine fills a slot only after a transition, so the module that ends the level gets its
  // slot filled here.
  SetSlotSprite(m_ModuleIndex, m_CompletedSprite);
  Show(m_TapTut, false);
  Show(m_HoldTut, false);
}

void IngamePanel::onLevelFailed(int) {
  Show(m_RetryButton, false);
  Show(m_TapTut, false);
  Show(m_HoldTut, false);
  // Both input panels go, unlike in the other handlers, which swap one for the other. Loading or
  // continuing a level brings the single one back through ShowHints.
  Show(m_SingleInputPanel, false);
  Show(m_DualInputPanel, false);
}

void IngamePanel::onLevelContinue(int) {
  // m_ModuleIndex and the slot images are not reset here, so the progress made before the failure
  // stays on the strip.
  m_Transitioning = false;
  ShowHints(false);
  Show(m_TapTut, false);
  Show(m_HoldTut, false);
  m_PlayerOnAttack = false;
}
