// The game flow through the game manager's calls: start, fail, continue, reload, complete and
// advance, with the events each raises, their arguments and their order.
#include <functional>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SequencePlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "ui/SoundManager.h"
#include "services/RemoteSettingsManager.h"
#include "tests/game/GameWorld.h"

using namespace testgame;
using engine::Prefs;
using Strings = std::vector<std::string>;

namespace {

// A sound manager with its four sources on one object; `played` lists what it plays.
struct Sounds {
  // The sources are added before the manager. The callback captures this object's address, so it
  // must stay in place, neither copied nor moved, while sounds may still be played.
  Sounds() {
    engine::GameObject* go = engine::GameObject::Create("Sounds");
    for (int i = 0; i < 4; ++i) go->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    go->AddComponent<SoundManager>()->OnSoundPlayed.AddCallback(
        static_cast<engine::Object*>(nullptr),
        [this](const std::string& description, engine::AudioSource*, float, float) { played.push_back(description); });
  }
  // A tenth of a second of silence, 4410 samples at 44100 per second. Sound records take a plain
  // pointer to it, so this object has to outlive their use.
  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::FromSamples("beep", 1, 44100, std::vector<int16_t>(4410));
  std::vector<std::string> played;
};

}  // namespace

using GameFlow = GameWorld;

TEST_F(GameFlow, AWholeLevelRaisesTheFlowEventsInOrder) {
  // Makes TryAgain continue the failed level; with the flag off it would reload the level and the
  // expected list would differ.
  config.GameCalibration.ContinueOnLastModule = true;
  GameManager* gm = StartGame();
  gm->SendPointerDown(TapCode::DEFAULT);  // before the start: forwarded, the level is not over
  gm->GameStart();
  gm->SendPointerDown(TapCode::LEFT);
  gm->SendPointerUp(TapCode::RIGHT);
  gm->GameOver();
  gm->SendPointerDown(TapCode::DEFAULT);  // not forwarded in GAMEOVER
  gm->TryAgain();                         // continue at the module
  gm->GameStart();
  gm->LevelComplete();
  gm->NextLevel();
  Frame();
  // LevelCreated carries the counter and the specification, both counted from 0, while the level
  // events carry the rank, one higher: the second level gives LevelCreated(1,1) and then
  // OnLevelLoaded(2). The press made after the failure leaves no entry.
  EXPECT_EQ(log.Take(), (Strings{"LevelCreated(0,0)", "OnLevelLoaded(1)", "OnPointerDown(0)", "OnLevelStarted(1)",
                                 "OnPointerDown(1)", "OnPointerUp(2)", "OnLevelFailed(1)", "OnContinueLevel(1)",
                                 "OnLevelStarted(1)", "OnLevelCompleted(1)", "LevelCreated(1,1)", "OnLevelLoaded(2)"}));
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
}

TEST_F(GameFlow, StatesFollowTheCalls) {
  GameManager* gm = StartGame();
  // The steps share one manager, so each starts from the state the previous one left and their
  // order matters. Repeating GameStart or ContinueLevel leaves the state as it was, and
  // LevelComplete ends the level even from PREGAME.
  struct Step {
    std::function<void()> call;
    GameState state;
  } steps[] = {
      {[&] { gm->GameStart(); }, GameState::GAMESTARTED},
      {[&] { gm->GameStart(); }, GameState::GAMESTARTED},
      {[&] { gm->GameOver(GameOverType::MISSED); }, GameState::GAMEOVER},
      {[&] { gm->ContinueLevel(); }, GameState::PREGAME},
      {[&] { gm->ContinueLevel(); }, GameState::PREGAME},
      {[&] { gm->LevelComplete(); }, GameState::GAMEOVER},
      {[&] { gm->GameStart(); }, GameState::GAMESTARTED},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].call();
    EXPECT_EQ(gm->GameState(), steps[i].state) << "step " << i;
  }
  // The reason set by the third step survives the continue, the completion and the new start.
  EXPECT_EQ(gm->GameOverReason(), GameOverType::MISSED);
}

TEST_F(GameFlow, GameOverAndLevelCompleteAreIgnoredOnceTheLevelIsOver) {
  GameManager* gm = StartGame();
  // Drops the entries of the first level load, so that the comparison below covers this test's
  // calls alone.
  log.Take();
  gm->GameStart();
  gm->GameOver(GameOverType::DEFAULT);
  // The first ending wins: this call raises no event and does not overwrite the DEFAULT reason.
  gm->GameOver(GameOverType::MISSED);
  gm->LevelComplete();
  EXPECT_EQ(log.Take(), (Strings{"OnLevelStarted(1)", "OnLevelFailed(1)"}));
  EXPECT_EQ(gm->GameOverReason(), GameOverType::DEFAULT);

  // Continuing makes the level endable again, and the completion that follows in turn shuts out
  // the second completion and the failure.
  gm->ContinueLevel();
  gm->GameStart();
  gm->LevelComplete();
  gm->LevelComplete();
  gm->GameOver();
  EXPECT_EQ(log.Take(), (Strings{"OnContinueLevel(1)", "OnLevelStarted(1)", "OnLevelCompleted(1)"}));
}

TEST_F(GameFlow, AGuardsDestructionCompletesTheLevelOneSecondLaterOnlyWhenTheEndWasReported) {
  GameManager* gm = StartGame();
  gm->GameStart();
  gm->GuardDestroyed(nullptr);
  // Twice the completion delay, so a completion wrongly started by the guard's destruction alone
  // would have shown by now.
  Seconds(2.0f);
  EXPECT_EQ(gm->GameState(), GameState::GAMESTARTED);

  log.Take();
  // The report does not complete the level by itself; it only lets the next guard's destruction
  // start the one-second delay.
  gm->ReportLevelComplete();
  gm->GuardDestroyed(nullptr);
  gm->GuardDestroyed(nullptr);  // a second guard in the same blast completes nothing more
  // Stops at 0.9 s, just short of the delay; the 0.2 s after it lead to 1.1 s, just past it.
  Seconds(0.9f);
  EXPECT_EQ(gm->GameState(), GameState::GAMESTARTED);
  Seconds(0.2f);
  EXPECT_EQ(gm->GameState(), GameState::GAMEOVER);
  // Both destructions still raise their own event, though they lead to one completion.
  EXPECT_EQ(log.Take(), (Strings{"OnGuardDestroyed(null)", "OnGuardDestroyed(null)", "OnLevelCompleted(1)"}));
}

TEST_F(GameFlow, BeingCaughtBeforeTheDelayedCompletionCancelsIt) {
  GameManager* gm = StartGame();
  gm->GameStart();
  gm->ReportLevelComplete();
  gm->GuardDestroyed(nullptr);
  // The failure comes halfway through the delay, and the second that follows takes the clock to
  // 1.5 s, past the moment the completion was due.
  Seconds(0.5f);
  gm->GameOver();
  Seconds(1.0f);
  log.Take();
  // Continuing the failed level must not let the old completion through either.
  gm->ContinueLevel();
  Seconds(1.5f);
  // A completion that slipped through would be visible here, because LevelComplete takes even a
  // PREGAME level to GAMEOVER.
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
  EXPECT_EQ(log.Take(), (Strings{"OnContinueLevel(1)"}));
}

TEST_F(GameFlow, ADelayedCompletionDoesNotCarryIntoTheNextLevel) {
  GameManager* gm = StartGame();
  gm->GameStart();
  gm->ReportLevelComplete();
  gm->GuardDestroyed(nullptr);
  Seconds(0.5f);
  gm->ReloadLevel();  // the in-game retry button
  Seconds(2.0f);
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
  // The reload logs entries of its own, so the log is searched for the completion instead of being
  // compared as a whole.
  for (const std::string& e : log.Take()) EXPECT_NE(e, "OnLevelCompleted(1)");
  // The new level needs a report of its own before a guard's death ends it.
  gm->GameStart();
  // The reload also dropped the earlier report, so this destruction starts no delay.
  gm->GuardDestroyed(nullptr);
  Seconds(2.0f);
  EXPECT_EQ(gm->GameState(), GameState::GAMESTARTED);
}

TEST_F(GameFlow, TheContinueAllowanceFallsWithEachContinueAndIsReloadedOnCompletion) {
  // Stored before the manager is created; the manager takes the value over at its first refresh,
  // not at its start.
  Prefs::SetInt("MaxContinueAmount", 3);
  GameManager* gm = StartGame();
  EXPECT_EQ(gm->MaxContinueCounter(), 0);  // not set before the first refresh

  gm->GameStart();
  gm->LevelComplete();
  // Completing a level is one of the moments when the allowance is read again from the store.
  EXPECT_EQ(gm->MaxContinueCounter(), 3);
  gm->NextLevel();
  Frame();
  gm->GameStart();
  gm->GameOver();
  gm->ContinueLevel();
  // One continue spent, 3 - 1 = 2.
  EXPECT_EQ(gm->MaxContinueCounter(), 2);
  gm->ContinueLevel();  // outside GAMEOVER: no continue is spent
  EXPECT_EQ(gm->MaxContinueCounter(), 2);
  gm->GameStart();
  gm->GameOver();
  gm->ReloadLevel();
  Frame();
  EXPECT_EQ(gm->MaxContinueCounter(), 2);  // a restart keeps the reduced allowance

  Prefs::DeleteKey("MaxContinueAmount");
  // Asks for a refresh without completing a level. With the key deleted just above, the read finds
  // nothing stored and uses the default.
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
  EXPECT_EQ(gm->MaxContinueCounter(), 1);  // the in-app default
}

TEST_F(GameFlow, ReloadingReplacesTheLevelObjectAndKeepsTheCounter) {
  GameManager* gm = StartGame();
  // Moves to the second level first, because on the first one a counter that was kept and one that
  // was reset would both give 0.
  gm->NextLevel();
  Frame();
  gm->GameStart();
  gm->GameOver();
  // Kept only to compare addresses; the object behind it is not to be used after the reload.
  LevelModifier* before = gm->LevelModifier();
  log.Take();
  gm->ReloadLevel();
  Frame();
  EXPECT_EQ(log.Take(), (Strings{"OnLevelFailedNoContinue(2)", "LevelCreated(1,1)", "OnLevelLoaded(2)"}));
  EXPECT_NE(gm->LevelModifier(), before);
  // Level roots already queued for destruction are left out of this number, so it tells that the
  // old level was replaced and not joined by a second one.
  EXPECT_EQ(LevelObjects(), 1);
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
}

TEST_F(GameFlow, TryAgainContinuesAtTheModuleOrRestartsTheLevel) {
  GameManager* gm = StartGame();
  gm->GameStart();
  gm->GameOver();
  log.Take();
  // The manager holds a pointer to this configuration, so a change made after its start takes
  // effect at the next TryAgain.
  config.GameCalibration.ContinueOnLastModule = false;
  gm->TryAgain();
  Frame();
  EXPECT_EQ(log.Take(), (Strings{"OnLevelFailedNoContinue(1)", "LevelCreated(0,0)", "OnLevelLoaded(1)"}));

  gm->GameStart();
  gm->GameOver();
  log.Take();
  config.GameCalibration.ContinueOnLastModule = true;
  gm->TryAgain();
  Frame();
  // No LevelCreated appears, since continuing keeps the level object that is already there.
  EXPECT_EQ(log.Take(), (Strings{"OnContinueLevel(1)"}));
  EXPECT_EQ(LevelObjects(), 1);
}

TEST_F(GameFlow, SubscribersRunInOrderAndStillSeeThePreviousStateWhileALevelLoads) {
  GameManager* gm = StartGame();
  gm->GameStart();
  gm->GameOver();
  std::vector<std::string> seen;
  // Registers through a member function, as game components would, and notes its name, the level
  // and the manager's state as a number at the moment of the call.
  struct Listener {
    GameManager* gm;
    std::vector<std::string>* seen;
    std::string name;
    void onLevelLoaded(int level) { seen->push_back(fmt::format("{}:{}:{}", name, level, static_cast<int>(gm->GameState()))); }
  } first{gm, &seen, "first"}, second{gm, &seen, "second"};
  // Added after the start, so the first load is not recorded and the list holds the reload alone.
  gm->OnLevelLoaded.Add(&first, &Listener::onLevelLoaded);
  gm->OnLevelLoaded.Add(&second, &Listener::onLevelLoaded);
  gm->ReloadLevel();
  Frame();
  // The 2 is the state left by the failure: the manager switches to PREGAME only after the
  // subscribers have run, so a handler that reads the state while a level loads sees the old one.
  EXPECT_EQ(seen, (Strings{"first:1:2", "second:1:2"}));
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
}

TEST_F(GameFlow, EveryReportRaisesItsEventWithItsArguments) {
  GameManager* gm = StartGame();
  engine::GameObject* moduleObject = engine::GameObject::Create("Module_2");
  ModuleModifier* module = moduleObject->AddComponent<ModuleModifier>();
  // The nodes sit on named objects because the log writes the object's name for a component and
  // "null" for a missing one.
  NodePosition* left = engine::GameObject::Create("Left")->AddComponent<NodePosition>();
  NodePosition* right = engine::GameObject::Create("Right")->AddComponent<NodePosition>();
  log.Take();
  // Pairs a call with the full list of events it may raise. Reaching a check point or a dual node
  // raises a second event for the hide point, always after its own.
  struct Case {
    std::function<void()> call;
    Strings expected;
  } cases[] = {
      {[&] { gm->AttackAreaReached(module); }, {"OnAttackAreaReached(Module_2)"}},
      {[&] { gm->AttackGuard(module); }, {"OnAttackGuard(Module_2)"}},
      {[&] { gm->HideAreaReached(module); }, {"OnHideAreaReached(Module_2)"}},
      // The minimal level has no nodes, so the hide point's index is 0.
      {[&] { gm->CheckPointReached(module); }, {"OnCheckPointReached(Module_2)", "OnHidePointReached(0)"}},
      {[&] { gm->DualNodeReached(module, left, right); }, {"OnDualNodeReached(Module_2,Left,Right)", "OnHidePointReached(0)"}},
      {[&] { gm->AttackPointReached(module); }, {"OnAttackedPointReached(Module_2)"}},
      {[&] { gm->GuardDestroyed(module); }, {"OnGuardDestroyed(Module_2)"}},
      {[&] { gm->ModuleComplete(module); }, {"OnModuleComplete(Module_2)"}},
      {[&] { gm->ModuleTransition(module); }, {"OnModuleTransition(Module_2)"}},
      {[&] { gm->NextModuleReached(module); }, {"OnNextModuleReached(Module_2)"}},
      {[&] { gm->DiamondAcquired({1.5f, 0, -2}); }, {"OnDiamondAcquired(1.5,0,-2)"}},
      {[&] { gm->SFXPressed(); }, {"OnSFXPressed()"}},
      {[&] { gm->BGMusicPressed(); }, {"OnBGMusicPressed()"}},
      {[&] { gm->VibrationPressed(); }, {"OnVibrationPressed()"}},
      {[&] { gm->SendPointerDown(TapCode::RIGHT); }, {"OnPointerDown(2)"}},
      {[&] { gm->SendPointerUp(TapCode::LEFT); }, {"OnPointerUp(1)"}},
      {[&] { gm->CheckPointReached(nullptr); }, {"OnCheckPointReached(null)", "OnHidePointReached(0)"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].call();
    // Taking the log empties it, so an extra event fails the case that raised it and does not
    // spill into the next.
    EXPECT_EQ(log.Take(), cases[i].expected) << "case " << i;
  }
  gm->SetSwitchPosition({3, 0, 44});
  EXPECT_EQ(gm->SwitchPos(), engine::Vector3(3, 0, 44));
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);  // reports change no state
}

TEST_F(GameFlow, FailingAndCompletingPlayTheirSoundsAndTheEndScenePlaysHalfASecondAfterCompletion) {
  Sounds sounds;
  SoundData caught{"Caught", sounds.clip.get(), 1, 1}, success{"LevelSuccess", sounds.clip.get(), 1, 1};
  // Success comes first because a failed lookup returns the first entry: a "Caught" that was not
  // found would then be recorded as "LevelSuccess".
  config.GameCalibration.SoundFX = {success, caught};

  MakeLevelList(10);
  // Built by hand because StartGame runs the first frame itself, which would be too early for
  // setting m_Playable.
  engine::GameObject* holder = engine::GameObject::Create("GameManager");
  auto* endScene = engine::GameObject::Create("EndScene", holder->transform())->AddComponent<engine::SequencePlayer>();
  // Longer than any wait below, so a scene found not playing was stopped or never started and did
  // not simply run out.
  endScene->duration = 5;
  GameManager* gm = holder->AddComponent<GameManager>();
  gm->GameConfiguration = &config;
  gm->m_Playable = endScene;
  Frame();

  gm->GameStart();
  gm->GameOver();
  gm->ContinueLevel();
  gm->GameStart();
  gm->LevelComplete();
  // Failing and completing play one sound each; continuing and starting add none.
  EXPECT_EQ(sounds.played, (Strings{"Caught", "LevelSuccess"}));
  // Looks at 0.4 s and then at 0.6 s, on either side of the half second.
  Seconds(0.4f);
  EXPECT_FALSE(endScene->isPlaying());
  Seconds(0.2f);
  EXPECT_TRUE(endScene->isPlaying());
  gm->NextLevel();
  Frame();
  EXPECT_FALSE(endScene->isPlaying());  // stopped when the next level loads

  // Moving on before the half second is up: the end scene of the old level never plays.
  gm->GameStart();
  gm->LevelComplete();
  gm->NextLevel();
  // Twice the delay, enough for a start left over from the old level to show itself.
  Seconds(1.0f);
  EXPECT_FALSE(endScene->isPlaying());
}

TEST_F(GameFlow, TheStoredSwitchesReadAsOnForAnyNonZeroValue) {
  GameManager* gm = StartGame();
  struct Switch {
    const char* key;
    std::function<bool()> get;
    std::function<void(bool)> set;
  } switches[] = {
      {"SoundOff", [&] { return gm->SoundOff(); }, [&](bool v) { gm->SetSoundOff(v); }},
      {"BGMusicOff", [&] { return gm->BGMusicOff(); }, [&](bool v) { gm->SetBGMusicOff(v); }},
      {"VibrationOff", [&] { return gm->VibrationOff(); }, [&](bool v) { gm->SetVibrationOff(v); }},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    // With nothing stored yet, each switch reads as off, which means sound, music and vibration
    // are on.
    EXPECT_FALSE(s.get());
    s.set(true);
    // The fallback of -1 tells a stored value from a missing key; with 0 as the fallback, the
    // check after switching off would pass even if nothing had been written.
    EXPECT_EQ(Prefs::GetInt(s.key, -1), 1);
    s.set(false);
    EXPECT_EQ(Prefs::GetInt(s.key, -1), 0);
    // Neither setter value produces a 2, so it is written straight to the store to show that the
    // getter tests for non-zero and not for 1.
    Prefs::SetInt(s.key, 2);
    EXPECT_TRUE(s.get());
  }
}

TEST_F(GameFlow, RefreshingTheSurfaceRebuildsTheScenesNavigationMesh) {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 40});
  // The box is 1 high, so lowering its centre by 0.5 puts the walkable top at height 0.
  ground->transform()->SetPosition({0, -0.5f, 0});
  auto* surface = engine::GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
  GameManager* gm = StartGame();
  // The surface was there before the manager started, so this shows that starting a level does not
  // build the mesh; only the refresh below does.
  EXPECT_FALSE(surface->HasData());
  gm->RefreshSurface();
  EXPECT_TRUE(surface->HasData());
}
