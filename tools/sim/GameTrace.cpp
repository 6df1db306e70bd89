/*
 * Turns events of the game and its services into trace records, and runs game operations by name.
 * Attach subscribes callbacks that write an event's name and a JSON array of values; components
 * become object names and enums their registered names on the way. Each callback is registered
 * with the GameTrace as its owner, which is how Detach removes it, so an event added to one method
 * must be added to the other. The managers have to exist when Attach runs, because a missing one
 * is skipped. Level loaded, completed and failed also raise flags that a caller can poll.
 */
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"
#include "game/NodePosition.h"
#include "services/GameManagerBase.h"
#include "player/Guard.h"
#include "services/HapticManager.h"
#include "services/Managers.h"
#include "services/RemoteSettingsManager.h"
#include "weapons/DestroyerPlayer.h"
#include "tools/sim/GameHooks.h"
#include "ui/SoundManager.h"

namespace sim {

namespace {
using json = nlohmann::json;

// Falls back to the plain number when the registry does not know the enum or has no name for the
// value, so the record is written either way. If several names share a value, the first one listed
// wins.
template <class E>
json EnumName(E value) {
  if (const auto* names = engine::EnumRegistry::Instance().Find(typeid(E)))
    for (const auto& [name, v] : *names)
      if (v == int(value)) return name;
  return int(value);
}
// A missing component is written as null, which keeps its place in the argument array.
json NameOf(const engine::Component* c) { return c ? json(c->gameObject()->name()) : json(nullptr); }
json Vec(const engine::Vector3& v) { return json::array({v.x, v.y, v.z}); }
// The weapon's type name and the index of its guard in the guards of the weapon's module.
json WeaponFired(DestroyerPlayer* weapon, Guard* guard) {
  // typeid of the dereferenced pointer gives the weapon's own derived class. A class the registry
  // does not know is written under the base name.
  const auto* type = engine::TypeRegistry::Instance().Find(typeid(*weapon));
  // Stays -1 when the weapon has no module above it or the guard is not in that module's list; a
  // guard in the third entry gives 2.
  int index = -1;
  if (const auto* module = weapon->GetComponentInParent<ModuleModifier>(true))
    for (size_t i = 0; i < module->m_PatrolMovements.size(); ++i)
      if (module->m_PatrolMovements[i].Get() == guard) index = int(i);
  return json::array({type ? type->name : "DestroyerPlayer", index});
}
}  // namespace

// The callbacks hold pointers to this object and its writer, so they must be removed before it
// goes. The writer is only referenced and has to outlive the trace.
GameTrace::~GameTrace() { Detach(); }

void GameTrace::Attach() {
  // A second call does nothing, so no event is recorded twice. Nor does it pick up a manager that
  // has appeared since; that takes a Detach first.
  if (attached_) return;
  attached_ = true;
  TraceWriter* w = &writer_;
  // Fits events whose arguments convert to JSON by themselves, however many there are: two
  // arguments make an array of two. The name is kept as a bare pointer, so pass a string literal.
  auto record = [w](const char* name) {
    return [w, name](auto... args) { w->Record(name, json::array({args...})); };
  };

  // Static service events exist before any scene object.
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddCallback<GameTrace>(
      this, [w](bool updated) { w->Record("Service.OnFirebaseRemotConfigUpdated", json::array({updated})); });
  QuorvaneSDKSlim::HapticManager::OnHapticPlayed.AddCallback<GameTrace>(
      this, [w](HapticTypes type) { w->Record("Haptic", json::array({EnumName(type)})); });
  if (SoundManager* sounds = SoundManager::Instance())
    sounds->OnSoundPlayed.AddCallback<GameTrace>(
        this, [w](const std::string& description, engine::AudioSource* source, float volume, float pitch) {
          // Four decimals: the trace shows 0.7, not the float's 0.699999988.
          auto round = [](float v) { return std::round(double(v) * 1e4) / 1e4; };
          // For 0.699999988, times 1e4 rounds to 7000, and dividing back gives 0.7.
          w->Record("Sound", json::array({description, NameOf(source), round(volume), round(pitch)}));
        });

  DestroyerPlayer::OnWeaponFired.AddCallback<GameTrace>(
      this, [w](DestroyerPlayer* weapon, Guard* guard) { w->Record("WeaponFired", WeaponFired(weapon, guard)); });

  if (GameManager* gm = GameManager::Instance()) {
    // The pointer aims at a flag of this object, or is null where only the record is wanted. A
    // raised flag stays up, through Detach too, until a caller clears it.
    auto level = [this, w](const char* name, bool* flag) {
      return [this, w, name, flag](int number) {
        if (flag) *flag = true;
        w->Record(name, json::array({number}));
      };
    };
    gm->OnLevelCompleted.AddCallback<GameTrace>(this, level("OnLevelCompleted", &levelCompleted));
    gm->OnLevelFailed.AddCallback<GameTrace>(this, level("OnLevelFailed", &levelFailed));
    // What the level-failed screen decides its continue offer on: continues left and a video ready.
    gm->OnLevelFailed.AddCallback<GameTrace>(this, [w, gm](int) {
      // No ad service is recorded the same way as no video ready: the second value is false.
      auto* ads = QuorvaneSDKSlim::Managers::Instance()->Ads.Get();
      w->Record("ContinueAllowance", json::array({gm->MaxContinueCounter(), ads && ads->IsRewardVideoLoaded()}));
    });
    gm->OnLevelStarted.AddCallback<GameTrace>(this, level("OnLevelStarted", nullptr));
    gm->OnLevelLoaded.AddCallback<GameTrace>(this, level("OnLevelLoaded", &levelLoaded));
    gm->OnLevelFailedNoContinue.AddCallback<GameTrace>(this, level("OnLevelFailedNoContinue", nullptr));
    gm->OnContinueLevel.AddCallback<GameTrace>(this, level("OnContinueLevel", nullptr));
    gm->OnBGMusicPressed.AddCallback<GameTrace>(this, record("OnBGMusicPressed"));
    gm->OnSFXPressed.AddCallback<GameTrace>(this, record("OnSFXPressed"));
    gm->OnVibrationPressed.AddCallback<GameTrace>(this, record("OnVibrationPressed"));
    auto tap = [w](const char* name) { return [w, name](TapCode code) { w->Record(name, json::array({EnumName(code)})); }; };
    gm->OnPointerDown.AddCallback<GameTrace>(this, tap("OnPointerDown"));
    gm->OnPointerUp.AddCallback<GameTrace>(this, tap("OnPointerUp"));
    auto module = [w](const char* name) {
      return [w, name](ModuleModifier* m) { w->Record(name, json::array({NameOf(m)})); };
    };
    gm->OnAttackAreaReached.AddCallback<GameTrace>(this, module("OnAttackAreaReached"));
    gm->OnAttackGuard.AddCallback<GameTrace>(this, module("OnAttackGuard"));
    gm->OnHideAreaReached.AddCallback<GameTrace>(this, module("OnHideAreaReached"));
    gm->OnCheckPointReached.AddCallback<GameTrace>(this, module("OnCheckPointReached"));
    gm->OnAttackedPointReached.AddCallback<GameTrace>(this, module("OnAttackedPointReached"));
    gm->OnGuardDestroyed.AddCallback<GameTrace>(this, module("OnGuardDestroyed"));
    gm->OnModuleComplete.AddCallback<GameTrace>(this, module("OnModuleComplete"));
    gm->OnModuleTransition.AddCallback<GameTrace>(this, module("OnModuleTransition"));
    gm->OnNextModuleReached.AddCallback<GameTrace>(this, module("OnNextModuleReached"));
    gm->OnHidePointReached.AddCallback<GameTrace>(this, record("OnHidePointReached"));
    gm->OnDiamondAcquired.AddCallback<GameTrace>(
        this, [w](engine::Vector3 at) { w->Record("OnDiamondAcquired", json::array({Vec(at)})); });
    gm->OnDualNodeReached.AddCallback<GameTrace>(this, [w](ModuleModifier* m, NodePosition* l, NodePosition* r) {
      w->Record("OnDualNodeReached", json::array({NameOf(m), NameOf(l), NameOf(r)}));
    });
    gm->LevelCreated.AddCallback<GameTrace>(this, record("LevelCreated"));
  }

  // This is another class than the GameManager above, despite the shared name. The "Service."
  // prefix keeps events that both have, such as OnLevelStarted, apart in the trace.
  if (auto* service = QuorvaneSDKSlim::GameManager::Instance()) {
    service->OnLevelContinue.AddCallback<GameTrace>(this, record("Service.OnLevelContinue"));
    service->OnLevelStarted.AddCallback<GameTrace>(this, record("Service.OnLevelStarted"));
    service->OnLevelCompleted.AddCallback<GameTrace>(this, record("Service.OnLevelCompleted"));
    service->OnLevelLoaded.AddCallback<GameTrace>(this, record("Service.OnLevelLoaded"));
    service->OnLevelFailed.AddCallback<GameTrace>(this, record("Service.OnLevelFailed"));
    service->OnLevelFailedNoContinue.AddCallback<GameTrace>(this, record("Service.OnLevelFailedNoContinue"));
    service->OnLevelProgress.AddCallback<GameTrace>(this, record("Service.OnLevelProgress"));
    service->OnGameShopEvent.AddCallback<GameTrace>(this, record("Service.OnGameShopEvent"));
  }
}

void GameTrace::Detach() {
  if (!attached_) return;
  attached_ = false;
  // The first three events are static and need no instance. The others are reached through their
  // manager, looked up again here because it may be gone by now.
  QuorvaneSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.RemoveOwner(this);
  DestroyerPlayer::OnWeaponFired.RemoveOwner(this);
  QuorvaneSDKSlim::HapticManager::OnHapticPlayed.RemoveOwner(this);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->OnSoundPlayed.RemoveOwner(this);
  if (GameManager* gm = GameManager::Instance()) {
    // A braced list in a range-for must have a single element type, so each loop holds only events
    // of the same type; one with other arguments needs its own line.
    for (auto* e : {&gm->OnLevelCompleted, &gm->OnLevelFailed, &gm->OnLevelStarted, &gm->OnLevelLoaded,
                    &gm->OnLevelFailedNoContinue, &gm->OnContinueLevel})
      e->RemoveOwner(this);
    for (auto* e : {&gm->OnBGMusicPressed, &gm->OnSFXPressed, &gm->OnVibrationPressed}) e->RemoveOwner(this);
    gm->OnPointerDown.RemoveOwner(this);
    gm->OnPointerUp.RemoveOwner(this);
    for (auto* e : {&gm->OnAttackAreaReached, &gm->OnAttackGuard, &gm->OnHideAreaReached, &gm->OnCheckPointReached,
                    &gm->OnAttackedPointReached, &gm->OnGuardDestroyed, &gm->OnModuleComplete, &gm->OnModuleTransition,
                    &gm->OnNextModuleReached})
      e->RemoveOwner(this);
    gm->OnHidePointReached.RemoveOwner(this);
    gm->OnDiamondAcquired.RemoveOwner(this);
    gm->OnDualNodeReached.RemoveOwner(this);
    gm->LevelCreated.RemoveOwner(this);
  }
  if (auto* service = QuorvaneSDKSlim::GameManager::Instance()) {
    for (auto* e : {&service->OnLevelContinue, &service->OnLevelStarted, &service->OnLevelCompleted, &service->OnLevelLoaded,
                    &service->OnLevelFailed, &service->OnLevelFailedNoContinue})
      e->RemoveOwner(this);
    service->OnLevelProgress.RemoveOwner(this);
    service->OnGameShopEvent.RemoveOwner(this);
  }
}

// True means that the name and argument were recognised, not that the operation had an effect.
// GameSession reports a false from its onCall handler as an unknown operation.
bool CallGameOperation(const InputAction& action) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  const std::string& op = action.target;
  if (op == "GameOver") {
    // GameOver is the one operation that takes an argument. None at all means DEFAULT, and an
    // unknown one is refused before the game is touched.
    if (action.argument.empty() || action.argument == "DEFAULT") gm->GameOver(GameOverType::DEFAULT);
    else if (action.argument == "MISSED") gm->GameOver(GameOverType::MISSED);
    else return false;
    return true;
  }
  // The operations below take no argument, so NextLevel with one returns false here and nothing is
  // called.
  if (!action.argument.empty()) return false;
  if (op == "GameStart") gm->GameStart();
  else if (op == "LevelComplete") gm->LevelComplete();
  else if (op == "ReportLevelComplete") gm->ReportLevelComplete();
  else if (op == "ContinueLevel") gm->ContinueLevel();
  else if (op == "TryAgain") gm->TryAgain();
  else if (op == "ReloadLevel") gm->ReloadLevel();
  else if (op == "NextLevel") gm->NextLevel();
  else if (op == "PreviousLevel") gm->PreviousLevel();
  else if (op == "OnFirebaseRemotConfigUpdated") gm->OnFirebaseRemotConfigUpdated(true);
  else return false;
  return true;
}

}  // namespace sim
