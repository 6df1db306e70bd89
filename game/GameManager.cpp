/*
 * Picks a designed level for the current counter, instantiates its template and drives the level
 * through its states. The new level root assembles itself and then calls SetLevelModifier, which
 * resets the state and announces the level; touches and reports from the level lead from there to
 * GameStart, GameOver or LevelComplete. The flow methods change the state before they raise their
 * event, except for SetLevelModifier, which raises first. Moving between levels changes the
 * counter, makes sure it has an entry in m_RandomList, queues the old root for destruction and
 * creates the new one.
 */
#include "game/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/Application.h"
#include "engine/render/SequencePlayer.h"
#include "engine/storage/Prefs.h"
#include "game/GameKeys.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"
#include "services/HapticManager.h"
#include "services/Managers.h"
#include "services/RemoteSettingsManager.h"
#include "services/StorageKeys.h"
#include "ui/SoundManager.h"

TIPTOE_COMPONENT(GameManager, engine::Behaviour) {
  type.Field("m_Playable", &GameManager::m_Playable);
  type.Field("GameConfiguration", &GameManager::GameConfiguration);
}

using engine::Prefs;

namespace {
// The first three designed levels teach the game; random draws beyond the list skip them
// whenever the list has other levels to offer.
constexpr int kFirstRandomSpecification = 3;

// A level number counted from 1, or 0 when nothing is stored yet; the matching counter is one
// lower.
int StoredHighScoreLevel() { return Prefs::GetInt(QuorvaneSDKSlim::StorageKeys::HighScoreLevel, 0); }
}  // namespace

// ---- properties ----

const GameCalibration& GameManager::GameCalibration() const {
  // Without a configuration asset, callers get a reference to default values that outlives the
  // call, so they need no null check.
  static const ::GameCalibration kNone;
  return GameConfiguration ? GameConfiguration->GameCalibration : kNone;
}

const LevelMaker& GameManager::LevelMaker() const {
  static const ::LevelMaker kNone;
  return GameConfiguration ? GameConfiguration->LevelMaker : kNone;
}

int GameManager::CurrentIndex() const {
  auto it = m_RandomList.find(m_CurrentIndex);
  return it == m_RandomList.end() ? 0 : it->second;
}

// An index outside the list gives an empty specification, with no module templates to build.
Specifications GameManager::Specification() const {
  const auto& list = LevelMaker().Specification;
  const int index = CurrentIndex();
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(index)];
}

bool GameManager::SoundOff() const { return Prefs::GetInt(GameKeys::SoundOff, 0) != 0; }
void GameManager::SetSoundOff(bool value) { Prefs::SetInt(GameKeys::SoundOff, value ? 1 : 0); }
bool GameManager::BGMusicOff() const { return Prefs::GetInt(GameKeys::BGMusicOff, 0) != 0; }
void GameManager::SetBGMusicOff(bool value) { Prefs::SetInt(GameKeys::BGMusicOff, value ? 1 : 0); }
bool GameManager::VibrationOff() const { return Prefs::GetInt(GameKeys::VibrationOff, 0) != 0; }
void GameManager::SetVibrationOff(bool value) { Prefs::SetInt(GameKeys::VibrationOff, value ? 1 : 0); }

std::string GameManager::StoredSpecificationKey() { return engine::Application::identifier(); }

// ---- lifecycle ----

void GameManager::Awake() {
  Singleton::Awake();
  // A second manager that is not the registered instance stops here, and OnEnable and Start make
  // the same check, so it neither listens nor creates a level.
  if (!IsRegisteredInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
}

void GameManager::OnEnable() {
  if (!IsRegisteredInstance()) return;
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add(this, &GameManager::OnFirebaseRemotConfigUpdated);
}

void GameManager::OnDisable() {
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(this, &GameManager::OnFirebaseRemotConfigUpdated);
}

void GameManager::Start() {
  if (!IsRegisteredInstance()) return;
  FindSurface();

  const bool startAtFirstLevel = engine::Application::IsEditor() && GameConfiguration && !GameConfiguration->StartLastLevel;
  // A stored high score of 7 resumes at counter 6; with nothing stored, max turns -1 into counter
  // 0.
  m_CurrentIndex = startAtFirstLevel ? 0 : std::max(StoredHighScoreLevel() - 1, 0);

  // The map is still empty here, so CurrentIndex gives 0 and this tests the first designed level.
  if (!CanCreateCurrentLevel()) return;
  if (!m_RandomList.contains(m_CurrentIndex)) {
    const int stored = Prefs::GetInt(StoredSpecificationKey(), 0);
    const int count = static_cast<int>(LevelMaker().Specification.size());
    // The kept index is used even when it differs from the counter: counter 12 in a list of 10 has
    // no designed level of its own and depends on the stored draw.
    if (stored >= 0 && stored < count) {
      m_RandomList[m_CurrentIndex] = stored;
    } else {
      // The kept specification no longer exists (the list shrank): play the designed level of
      // this counter, or draw one as beyond the list.
      engine::Log::Warning("GameManager: stored level specification {} is not among the {} designed levels", stored, count);
      if (m_CurrentIndex < count) m_RandomList[m_CurrentIndex] = m_CurrentIndex;
      else getNewIndex();
    }
  }
  CreateLevel();
}

// ---- level choice ----

bool GameManager::CanCreateCurrentLevel() const {
  const auto& list = LevelMaker().Specification;
  const int index = CurrentIndex();
  // The range test must come before the element access, because an index kept in the map is not
  // tied to the present length of the list.
  if (list.empty() || index < 0 || index >= static_cast<int>(list.size())) return false;
  return list[static_cast<size_t>(index)].LevelBasePrefab != nullptr;
}

void GameManager::getNewIndex() {
  const int count = static_cast<int>(LevelMaker().Specification.size());
  // Lists of three levels or fewer have nothing beyond the first three: draw among all of them.
  const int first = count > kFirstRandomSpecification ? kFirstRandomSpecification : 0;
  int draw = engine::Random::Range(first, count);
  // A counter that already has an entry keeps it, so going back and forth beyond the list replays
  // the same levels instead of drawing new ones.
  if (m_RandomList.contains(m_CurrentIndex)) return;

  auto previous = m_RandomList.find(m_CurrentIndex - 1);
  // The level to avoid is the one played just before; without an entry for that counter, its own
  // number stands in, as for a level inside the list.
  const int avoid = previous != m_RandomList.end() ? previous->second : m_CurrentIndex - 1;
  // Redraw among the others, once, so that a single candidate never loops.
  if (draw == avoid && count - first > 1) {
    // Drawing from one fewer and stepping over the avoided index keeps the chances equal. With 10
    // levels and 5 to avoid, the draw is 3 to 8, and 5 to 8 become 6 to 9.
    draw = engine::Random::Range(first, count - 1);
    if (draw >= avoid) ++draw;
  }
  m_RandomList[m_CurrentIndex] = draw;
}

void GameManager::CreateLevel() {
  if (!CanCreateCurrentLevel()) return;
  const int specification = CurrentIndex();
  m_CurrentLevel = engine::Instantiate(LevelMaker().Specification[static_cast<size_t>(specification)].LevelBasePrefab);
  if (!m_CurrentLevel) {
    engine::Log::Error("GameManager: the level object of specification {} could not be built", specification);
    return;
  }
  // Raised right after the object is instantiated; OnLevelLoaded follows later, when the level
  // root has assembled itself and calls SetLevelModifier.
  LevelCreated.Raise(m_CurrentIndex, specification);
}

// ---- flow ----

void GameManager::SetLevelModifier(::LevelModifier* i_LevelModifier) {
  m_LevelComplete = false;
  // A completion scheduled in the previous level must not complete this one.
  StopCoroutine(m_PendingCompletion);
  m_PendingCompletion = 0;
  m_LevelModifier = i_LevelModifier;
  StopEndScene();
  // Subscribers can already reach the new level through LevelModifier(), but still read the
  // previous game state, because PREGAME is set only after they have run.
  OnLevelLoaded.Raise(GetLevelRank());
  m_GameState = ::GameState::PREGAME;
}

void GameManager::GameStart() {
  if (m_GameState == ::GameState::GAMESTARTED) return;
  m_GameState = ::GameState::GAMESTARTED;
  // Replaying a lower level leaves the kept specification alone: with a high score of 5, starting
  // level 3 stores nothing, while starting level 5 or 6 stores its index.
  if (GetLevelRank() >= StoredHighScoreLevel()) Prefs::SetInt(StoredSpecificationKey(), CurrentIndex());
  OnLevelStarted.Raise(GetLevelRank());
}

void GameManager::GameOver(GameOverType i_Reason) {
  if (m_GameState == ::GameState::GAMEOVER) return;
  // Set before the event is raised, so a subscriber that reports another failure or a completion
  // is turned away at once.
  m_GameState = ::GameState::GAMEOVER;
  m_GameOverReason = i_Reason;
  if (!VibrationOff())
    if (QuorvaneSDKSlim::HapticManager* haptics = QuorvaneSDKSlim::Managers::Instance()->HapticManager.Get())
      haptics->Haptic(GameCalibration().HapticType);
  PlaySound("Caught");
  OnLevelFailed.Raise(GetLevelRank());
}

void GameManager::ReportLevelComplete() { m_LevelComplete = true; }

void GameManager::GuardDestroyed(ModuleModifier* i_ModuleModifier) {
  // The event goes first, so a subscriber that calls ReportLevelComplete in response makes this
  // very guard the last one. The test for 0 keeps further guards that die within the second from
  // scheduling a second completion.
  OnGuardDestroyed.Raise(i_ModuleModifier);
  if (m_LevelComplete && m_PendingCompletion == 0) m_PendingCompletion = StartCoroutine(CompleteAfterDelay());
}

engine::Coroutine GameManager::CompleteAfterDelay() {
  co_await engine::WaitForSeconds(1.0f);
  m_PendingCompletion = 0;
  // If the player failed during the delay, the state is already GAMEOVER and LevelComplete does
  // nothing.
  LevelComplete();
}

void GameManager::LevelComplete() {
  if (m_GameState == ::GameState::GAMEOVER) return;
  m_GameState = ::GameState::GAMEOVER;
  PlaySound("LevelSuccess");
  // Refreshed before the event, so subscribers already read the new continue allowance.
  RefreshMaxContinueCounter();
  OnLevelCompleted.Raise(GetLevelRank());
  StartCoroutine(PlayEndSceneAfterDelay());
}

engine::Coroutine GameManager::PlayEndSceneAfterDelay() {
  co_await engine::WaitForSeconds(0.5f);
  // Checked again because another level may have loaded during the half second; the state is then
  // PREGAME and its end scene stays stopped.
  if (m_GameState == ::GameState::GAMEOVER) PlayEndScene();
}

void GameManager::ContinueLevel() {
  if (m_GameState != ::GameState::GAMEOVER) return;
  // A completion still waiting from before the failure would otherwise end the level the player
  // has just continued.
  StopCoroutine(m_PendingCompletion);
  m_PendingCompletion = 0;
  m_GameState = ::GameState::PREGAME;
  m_MaxContinueCounter -= 1;
  OnContinueLevel.Raise(GetLevelRank());
}

void GameManager::TryAgain() {
  if (GameCalibration().ContinueOnLastModule) {
    // LevelContinue rebuilds the module and then calls ContinueLevel itself, so the state changes
    // only once the new module stands.
    if (m_LevelModifier) m_LevelModifier->LevelContinue();
  } else {
    ReloadLevel();
  }
}

void GameManager::ReloadLevel() {
  // Raised while the failed level still exists. The counter and its entry stay as they are, so the
  // same designed level is created again.
  OnLevelFailedNoContinue.Raise(GetLevelRank());
  if (m_CurrentLevel) engine::Destroy(m_CurrentLevel.Get());
  CreateLevel();
}

void GameManager::NextLevel() {
  if (!CanCreateCurrentLevel()) return;
  const int count = static_cast<int>(LevelMaker().Specification.size());
  m_CurrentIndex += 1;
  // With 10 designed levels, counter 9 plays the last of them and counter 10 is the first to draw.
  if (m_CurrentIndex > count - 1) getNewIndex();
  else if (!m_RandomList.contains(m_CurrentIndex)) m_RandomList[m_CurrentIndex] = m_CurrentIndex;
  if (m_CurrentLevel) engine::Destroy(m_CurrentLevel.Get());
  CreateLevel();
}

void GameManager::PreviousLevel() {
  if (!CanCreateCurrentLevel()) return;
  const int count = static_cast<int>(LevelMaker().Specification.size());
  const int previous = m_CurrentIndex - 1;
  if (previous < count) {
    if (previous < 0) return;
    m_CurrentIndex = previous;
    if (!m_RandomList.contains(m_CurrentIndex)) m_RandomList[m_CurrentIndex] = m_CurrentIndex;
  } else {
    m_CurrentIndex = previous;
    // This draws only when the counter has no entry, as after a restart far beyond the list;
    // otherwise the level played there before returns.
    getNewIndex();
  }
  if (m_CurrentLevel) engine::Destroy(m_CurrentLevel.Get());
  CreateLevel();
}

// ---- reports ----

void GameManager::CheckPointReached(ModuleModifier* i_ModuleModifier) {
  OnCheckPointReached.Raise(i_ModuleModifier);
  // Sent after the module event, with the hide point's position in the level counted from 1, or 0
  // when it is unknown.
  OnHidePointReached.Raise(HidepointIndexOf(i_ModuleModifier));
}

void GameManager::DualNodeReached(ModuleModifier* i_ModuleModifier, NodePosition* i_Left, NodePosition* i_Right) {
  OnDualNodeReached.Raise(i_ModuleModifier, i_Left, i_Right);
  OnHidePointReached.Raise(HidepointIndexOf(i_ModuleModifier));
}

int GameManager::HidepointIndexOf(ModuleModifier* i_ModuleModifier) const {
  if (!m_LevelModifier || !i_ModuleModifier) return 0;
  return m_LevelModifier->GetHidepointByIndex(i_ModuleModifier->CurrentHidepointReached.Get());
}

void GameManager::SendPointerDown(TapCode i_TapCode) {
  if (m_GameState != ::GameState::GAMEOVER) OnPointerDown.Raise(i_TapCode);
}

void GameManager::SendPointerUp(TapCode i_TapCode) {
  if (m_GameState != ::GameState::GAMEOVER) OnPointerUp.Raise(i_TapCode);
}

// ---- services ----

void GameManager::OnFirebaseRemotConfigUpdated(bool) { RefreshMaxContinueCounter(); }

// Overwrites the counter, so continues already spent in the current level are forgotten when a
// remote update arrives.
void GameManager::RefreshMaxContinueCounter() { m_MaxContinueCounter = QuorvaneSDKSlim::CachedMaxContinueAmount(); }

void GameManager::PlaySound(const std::string& i_Description) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayOneShot(GameCalibration().GetSoundData(i_Description));
}

// ---- scene services ----

void GameManager::StopEndScene() {
  if (m_Playable) m_Playable->Stop();
}

void GameManager::PlayEndScene() {
  if (m_Playable) m_Playable->Play();
}

void GameManager::FindSurface() { m_Surface = engine::FindObjectOfType<engine::NavMeshSurface>(); }

// The player calls this before it moves, so the mesh follows what the level looks like now.
void GameManager::RefreshSurface() {
  if (m_Surface) m_Surface->BuildNavMesh();
}
