#pragma once
// The hub of the game: owns the game state, chooses and creates the current level, and raises
// the game's events. Components report what happened by calling its operations; every
// subscriber of the matching event then runs at once, in subscription order.
//
// Level counter and specification: `m_CurrentIndex` counts the levels played in order from 0
// (the level number shown is counter + 1); `m_RandomList` maps a counter to the index of the
// designed level (specification) played at it. Counters inside the designed list map to
// themselves; beyond it a designed level is drawn at random, never one of the first three
// while there are others to draw from. The specification of the highest level reached is kept
// in the store under the application identifier, so that a restart resumes on the same one.
//
// States: PREGAME (level loaded) -> GAMESTARTED (first touch) -> GAMEOVER (failed or completed);
// a continue returns from GAMEOVER to PREGAME. A second GameOver or LevelComplete in one level
// is ignored, and pointer events are not forwarded in GAMEOVER.
#include <map>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/GameConfiguration.h"
#include "game/GameEnums.h"
#include "game/LevelModifier.h"
#include "game/Singleton.h"

namespace engine {
class GameObject;
class NavMeshSurface;
class SequencePlayer;
}
class Guard;
class LevelModifier;
class ModuleModifier;
class NodePosition;

class GameManager : public Singleton<GameManager> {
 public:
  using GameEvent = engine::Event<int>;          // the level number
  using InputEvent = engine::Event<TapCode>;
  using UIEvent = engine::Event<>;
  using LevelEvent = engine::Event<ModuleModifier*>;
  using LevelProgress = engine::Event<int>;
  using ObtainItemEvent = engine::Event<engine::Vector3>;  // world position
  using DualNodeEvent = engine::Event<ModuleModifier*, NodePosition*, NodePosition*>;

  // Scene data: the end-scene sequence, stopped at every level load and played 0.5 s after a
  // completed level.
  engine::Ref<engine::SequencePlayer> m_Playable;

 private:
  engine::Ref<engine::GameObject> m_CurrentLevel;
  std::map<int, int> m_RandomList;
  int m_CurrentIndex = 0;
  bool m_LevelComplete = false;
  ::GameState m_GameState = ::GameState::PREGAME;
  GameOverType m_GameOverReason = GameOverType::DEFAULT;
  engine::Ref<engine::NavMeshSurface> m_Surface;  // the scene's navigation surface

 public:
  // Scene data: the configuration asset.
  ::GameConfiguration* GameConfiguration = nullptr;

  GameEvent OnLevelCompleted;
  GameEvent OnLevelFailed;
  GameEvent OnLevelStarted;
  GameEvent OnLevelLoaded;
  GameEvent OnLevelFailedNoContinue;
  GameEvent OnContinueLevel;
  UIEvent OnBGMusicPressed;
  UIEvent OnSFXPressed;
  UIEvent OnVibrationPressed;
  InputEvent OnPointerDown;
  InputEvent OnPointerUp;
  LevelEvent OnAttackAreaReached;
  LevelEvent OnAttackGuard;
  LevelEvent OnHideAreaReached;
  LevelEvent OnCheckPointReached;
  LevelEvent OnAttackedPointReached;
  LevelEvent OnGuardDestroyed;
  LevelEvent OnModuleComplete;
  LevelEvent OnModuleTransition;
  LevelEvent OnNextModuleReached;
  LevelProgress OnHidePointReached;
  ObtainItemEvent OnDiamondAcquired;
  DualNodeEvent OnDualNodeReached;

 private:
  int m_MaxContinueCounter = 0;
  engine::Vector3 m_SwitchPos{0, 0, 0};
  engine::Ref<::LevelModifier> m_LevelModifier;
  engine::Ref<Guard> m_GuardSpotter;

 public:
  // For tools and tests: raised with the level counter and the specification index each time a
  // level object is created.
  engine::Event<int, int> LevelCreated;

  // ---- properties ----
  ::GameState GameState() const { return m_GameState; }
  GameOverType GameOverReason() const { return m_GameOverReason; }
  int MaxContinueCounter() const { return m_MaxContinueCounter; }
  const engine::Vector3& SwitchPos() const { return m_SwitchPos; }
  ::LevelModifier* LevelModifier() const { return m_LevelModifier.Get(); }
  const engine::Ref<Guard>& GuardSpotter() const { return m_GuardSpotter; }
  void SetGuardSpotter(engine::Ref<Guard> i_Guard) { m_GuardSpotter = i_Guard; }

  const ::GameCalibration& GameCalibration() const;
  const ::LevelMaker& LevelMaker() const;
  // The specification index of the current level (0 when the counter has no mapping).
  int CurrentIndex() const;
  // A copy of the current level's specification.
  Specifications Specification() const;
  int GetLevelRank() const { return m_CurrentIndex + 1; }

  // The game's own switches in the store (true when the stored integer is not 0).
  bool SoundOff() const;
  void SetSoundOff(bool value);
  bool BGMusicOff() const;
  void SetBGMusicOff(bool value);
  bool VibrationOff() const;
  void SetVibrationOff(bool value);

  // ---- flow ----
  void GameStart();
  void GameOver(GameOverType i_Reason = GameOverType::DEFAULT);
  void LevelComplete();
  // The level ends with the next guard's destruction.
  void ReportLevelComplete();
  void ContinueLevel();
  void TryAgain();
  void ReloadLevel();
  void NextLevel();
  void PreviousLevel();
  // Called once by each new level root once assembled.
  void SetLevelModifier(::LevelModifier* i_LevelModifier);

  // ---- reports ----
  void SetSwitchPosition(const engine::Vector3& i_Position) { m_SwitchPos = i_Position; }
  void RefreshSurface();
  void DiamondAcquired(const engine::Vector3& i_WorldPos) { OnDiamondAcquired.Raise(i_WorldPos); }
  void CheckPointReached(ModuleModifier* i_ModuleModifier);
  void DualNodeReached(ModuleModifier* i_ModuleModifier, NodePosition* i_Left, NodePosition* i_Right);
  void AttackAreaReached(ModuleModifier* i_ModuleModifier) { OnAttackAreaReached.Raise(i_ModuleModifier); }
  void HideAreaReached(ModuleModifier* i_ModuleModifier) { OnHideAreaReached.Raise(i_ModuleModifier); }
  void AttackPointReached(ModuleModifier* i_ModuleModifier) { OnAttackedPointReached.Raise(i_ModuleModifier); }
  void AttackGuard(ModuleModifier* i_ModuleModifier) { OnAttackGuard.Raise(i_ModuleModifier); }
  void GuardDestroyed(ModuleModifier* i_ModuleModifier);
  void ModuleComplete(ModuleModifier* i_ModuleModifier) { OnModuleComplete.Raise(i_ModuleModifier); }
  void ModuleTransition(ModuleModifier* i_ModuleModifier) { OnModuleTransition.Raise(i_ModuleModifier); }
  void NextModuleReached(ModuleModifier* i_ModuleModifier) { OnNextModuleReached.Raise(i_ModuleModifier); }
  void SFXPressed() { OnSFXPressed.Raise(); }
  void BGMusicPressed() { OnBGMusicPressed.Raise(); }
  void VibrationPressed() { OnVibrationPressed.Raise(); }
  void SendPointerDown(TapCode i_TapCode);
  void SendPointerUp(TapCode i_TapCode);

  // The remote configuration changed: reload the continue allowance.
  void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);

  // The store key of the specification kept for the highest level reached.
  static std::string StoredSpecificationKey();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  bool CanCreateCurrentLevel() const;
  int HidepointIndexOf(ModuleModifier* i_ModuleModifier) const;
  void FindSurface();
  void CreateLevel();
  void getNewIndex();
  void RefreshMaxContinueCounter();
  void PlaySound(const std::string& i_Description);
  void PlayEndScene();
  void StopEndScene();
  engine::Coroutine CompleteAfterDelay();
  engine::Coroutine PlayEndSceneAfterDelay();

  int m_PendingCompletion = 0;  // coroutine of a completion 1.0 s after the last guard's death
};
