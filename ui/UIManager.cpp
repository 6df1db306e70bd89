/*
 * Maps the game manager's level events to the set of visible panels. Awake keeps the registered
 * instance alive across scenes, connects the theme link and subscribes to the events; each handler
 * then only switches panel objects on or off. Panels that a handler doesn't name keep their state.
 */
#include "ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "game/PanelThemeLink.h"
#include "player/GameManagerLookup.h"
#include "ui/IngamePanel.h"
#include "ui/PregamePanel.h"

TIPTOE_COMPONENT(UIManager, engine::Behaviour) {
  type.Field("LevelCompletePanel", &UIManager::LevelCompletePanel);
  type.Field("LevelFailedPanel", &UIManager::LevelFailedPanel);
  type.Field("InGamePanel", &UIManager::InGamePanel);
  type.Field("PreGamePanel", &UIManager::PreGamePanel);
  type.Field("DualInputPanel", &UIManager::DualInputPanel);
  type.Field("SingleInputPanel", &UIManager::SingleInputPanel);
}

namespace {
// Lets the handlers name a panel that the scene leaves unset; it is simply skipped.
void SetActive(const engine::Ref<engine::GameObject>& panel, bool active) {
  if (panel) panel->SetActive(active);
}
}  // namespace

::IngamePanel* UIManager::IngamePanel() const { return InGamePanel ? InGamePanel->GetComponent<::IngamePanel>() : nullptr; }

::PregamePanel* UIManager::PregamePanel() const {
  return PreGamePanel ? PreGamePanel->GetComponent<::PregamePanel>() : nullptr;
}

void UIManager::Awake() {
  Singleton::Awake();
  if (!IsRegisteredInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
  // The level root themes the two panels through the link, which knows nothing of the UI.
  PanelThemeLink::Connect([](const ::ColorThemeData& i_ColorTheme) {
    // The instance is looked up on each call instead of being captured, so the link holds no
    // pointer to a particular manager. Either panel may be missing without stopping the other from
    // being themed.
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (::IngamePanel* hud = ui->IngamePanel()) hud->SetTextColors(i_ColorTheme);
    if (::PregamePanel* pregame = ui->PregamePanel()) pregame->SetTextColors(i_ColorTheme);
  });
  m_GameManager = FindGameManager();
  // The theme link is connected by now, so theming works even without a game manager; only the
  // event-driven switching is lost.
  if (!m_GameManager) return;
  GameManager& gm = *m_GameManager;
  gm.OnLevelCompleted.Add(this, &UIManager::onLevelCompleted);
  gm.OnLevelFailed.Add(this, &UIManager::onLevelFailed);
  gm.OnLevelLoaded.Add(this, &UIManager::onLevelLoaded);
  gm.OnLevelStarted.Add(this, &UIManager::onLevelStarted);
  gm.OnDualNodeReached.Add(this, &UIManager::onDualReached);
  gm.OnCheckPointReached.Add(this, &UIManager::onHideReached);
  // Continuing a level needs the same layout as a fresh load: result screens closed, pre-game
  // panel open and the single input surface back.
  gm.OnContinueLevel.Add(this, &UIManager::onLevelLoaded);
}

// Resets the input pair as well, since the previous attempt may have ended between a fork and its
// checkpoint with the dual panel showing.
void UIManager::onLevelLoaded(int) {
  SetActive(LevelFailedPanel, false);
  SetActive(LevelCompletePanel, false);
  SetActive(PreGamePanel, true);
  SetActive(SingleInputPanel, true);
  SetActive(DualInputPanel, false);
}

void UIManager::onLevelStarted(int) { SetActive(InGamePanel, true); }

void UIManager::onLevelFailed(int) { SetActive(LevelFailedPanel, true); }

void UIManager::onLevelCompleted(int) { SetActive(LevelCompletePanel, true); }

// Ends the split input begun by onDualReached. The two handlers set both panels, so one input
// panel replaces the other.
void UIManager::onHideReached(ModuleModifier*) {
  SetActive(SingleInputPanel, true);
  SetActive(DualInputPanel, false);
}

void UIManager::onDualReached(ModuleModifier*, NodePosition*, NodePosition*) {
  SetActive(SingleInputPanel, false);
  SetActive(DualInputPanel, true);
}

void UIManager::OnDestroy() {
  // Only the registered instance clears the link. Otherwise the destruction of a duplicate would
  // cut off theming for the manager still in use.
  if (IsRegisteredInstance()) PanelThemeLink::Connect(nullptr);
  Singleton::OnDestroy();
}
