/*
 * Subscribes to the game manager's level events in Awake and passes them to the service-layer game
 * manager until OnDestroy. It also owns a slowdown of game time after a completed level, which
 * loading or continuing a level undoes through RestoreTime. The game manager has to be registered
 * before this component awakes, since the subscription is tried only once.
 */
#include "game/ProjectAnalyticsManager.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Sequence.h"
#include "game/GameManager.h"
#include "player/LowPhysicsChecker.h"
#include "services/Managers.h"

namespace {
// Runs during static initialisation and registers the component under a dotted name, which differs
// from its C++ spelling with colons.
const bool g_registered = [] {
  ::engine::detail::RegisterComponent<Project::AnalyticsManager, engine::Behaviour>("Project.AnalyticsManager");
  return true;
}();

// Looked up at each event rather than kept. The result may be null, so each caller tests it.
QuorvaneSDKSlim::GameManager* ServiceGameManager() { return QuorvaneSDKSlim::Managers::Instance()->GameManager.Get(); }
}  // namespace

namespace Project {

void AnalyticsManager::Awake() {
  Singleton::Awake();
  if (!IsRegisteredInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
  m_GameManager = ::GameManager::Instance();
  // The scale in force now is what RestoreTime goes back to, whatever its value.
  m_TimeScale = engine::Time::timeScale();
  if (::GameManager* gm = m_GameManager.Get()) {
    gm->OnLevelStarted.Add(this, &AnalyticsManager::OnLevelStarted);
    gm->OnLevelFailed.Add(this, &AnalyticsManager::OnLevelFailed);
    gm->OnLevelFailedNoContinue.Add(this, &AnalyticsManager::OnLevelFailedNoContinue);
    gm->OnLevelCompleted.Add(this, &AnalyticsManager::OnLevelCompleted);
    gm->OnLevelLoaded.Add(this, &AnalyticsManager::OnLevelLoaded);
    gm->OnContinueLevel.Add(this, &AnalyticsManager::OnContinueLevel);
    gm->OnHidePointReached.Add(this, &AnalyticsManager::OnHidePointReached);
  }
}

void AnalyticsManager::OnDestroy() {
  // The reference is empty in a duplicate, which left Awake before setting it, so there is nothing
  // to unsubscribe.
  if (::GameManager* gm = m_GameManager.Get()) {
    gm->OnLevelStarted.Remove(this, &AnalyticsManager::OnLevelStarted);
    gm->OnLevelFailed.Remove(this, &AnalyticsManager::OnLevelFailed);
    gm->OnLevelFailedNoContinue.Remove(this, &AnalyticsManager::OnLevelFailedNoContinue);
    gm->OnLevelCompleted.Remove(this, &AnalyticsManager::OnLevelCompleted);
    gm->OnLevelLoaded.Remove(this, &AnalyticsManager::OnLevelLoaded);
    gm->OnContinueLevel.Remove(this, &AnalyticsManager::OnContinueLevel);
    gm->OnHidePointReached.Remove(this, &AnalyticsManager::OnHidePointReached);
  }
  Singleton::OnDestroy();
}

void AnalyticsManager::OnLevelStarted(int i_Level) {
  if (QuorvaneSDKSlim::GameManager* service = ServiceGameManager()) {
    // The rank is set first so that LevelStarted already sees the new level.
    service->LevelRank = i_Level;
    service->LevelStarted();
  }
}

void AnalyticsManager::OnLevelFailedNoContinue(int) {
  if (QuorvaneSDKSlim::GameManager* service = ServiceGameManager()) service->LevelFailedNoContinue();
}

void AnalyticsManager::OnLevelCompleted(int) {
  // Linked to this component because the second callback captures its pointer.
  engine::Sequence steps = engine::Sequence::Create().SetLink(this);
  steps.AppendInterval(k_ReportDelay);
  steps.AppendCallback([] {  // delayShowAds
    if (QuorvaneSDKSlim::GameManager* service = ServiceGameManager()) service->LevelCompleted();
  });
  steps.AppendCallback([this] {  // gameoverEffect
    ::GameManager* gm = m_GameManager.Get();
    // The state is read after the delay, not at completion: if the game has left GAMEOVER by then,
    // time is not slowed.
    if (!gm || gm->GameState() != ::GameState::GAMEOVER) return;
    engine::Time::SetTimeScale(k_SlowTimeScale);
    // The physics step shrinks with the time scale, so the number of steps per real second stays
    // the same: 0.3 of the game time is divided into steps 0.3 as long.
    engine::Time::SetFixedDeltaTime(k_SlowTimeScale * LowPhysicsChecker::FixedDeltaTime);
  });
}

void AnalyticsManager::RestoreTime() {
  engine::Time::SetTimeScale(m_TimeScale);
  engine::Time::SetFixedDeltaTime(m_TimeScale * LowPhysicsChecker::FixedDeltaTime);
}

void AnalyticsManager::OnLevelLoaded(int) {
  RestoreTime();
  if (QuorvaneSDKSlim::GameManager* service = ServiceGameManager()) service->LevelLoaded();
}

void AnalyticsManager::OnContinueLevel(int) {
  RestoreTime();
  if (QuorvaneSDKSlim::GameManager* service = ServiceGameManager()) service->LevelContinue();
}

void AnalyticsManager::OnHidePointReached(int i_Index) {
  if (QuorvaneSDKSlim::GameManager* service = ServiceGameManager()) service->ReportProgress(i_Index, "CheckPoint");
}

}  // namespace Project
