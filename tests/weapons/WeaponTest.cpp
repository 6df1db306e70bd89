// The five weapons against a guard: kill or miss and when, the calibration's switches, failures
// while readied, a level destroyed mid-sequence, and a module firing its weapons in order.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "tests/weapons/WeaponWorld.h"
#include "weapons/Weapon01.h"
#include "weapons/Weapon02.h"
#include "weapons/Weapon03.h"
#include "weapons/Weapon04.h"
#include "weapons/Weapon05.h"

namespace testweapons {
namespace {

// A frame plus a physics step: how far a timing may drift from the exact figure.
constexpr float kSlack = 1.0f / 60.0f + 0.021f;

// The weapon stands at (4, 0, 0) facing -x: the jet runs along -x, the volumes of the turret and
// the hole are centred at (1, 1, 0) with a reach of 6.5, the saucer and the falling object need no
// reach. "Near" is inside every reach, "far" outside all of them.
const Vector3 kNear(0, 0, 0);
const Vector3 kFar(0, 0, 12);

struct Case {
  const char* weapon;
  Vector3 guardAt;
  bool trueKill;
  const char* outcome;  // GuardDestroyed or Missed
  float seconds;        // after the shot
};

class WeaponOutcome : public WeaponWorld, public ::testing::WithParamInterface<Case> {};

TEST_P(WeaponOutcome, KillsOrMissesOnItsTiming) {
  const Case& c = GetParam();
  config.GameCalibration.IsWeaponTrueKill = c.trueKill;
  if (std::string(c.weapon) == kDrop) config.GameCalibration.FallingObjectPrefabs = {Load(kDrop)};
  ASSERT_TRUE(Readied(c.weapon, c.guardAt));
  Fire();
  Seconds(c.seconds + 1.5f);
  ASSERT_EQ(happenings.size(), 1u) << (happenings.empty() ? "nothing happened" : happenings[1].what);
  EXPECT_EQ(happenings[0].what, c.outcome);
  EXPECT_NEAR(happenings[0].at, c.seconds, kSlack);
  const bool killed = std::string(c.outcome) == "GuardDestroyed";
  EXPECT_EQ(guard->gameObject()->layer(), killed ? engine::Layers::NameToLayer("Default") : testplayer::kGuardLayer);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, WeaponOutcome,
    ::testing::Values(
        // the jet: contact at the first physics step, explode 0.25 s later, charred for 1 s
        Case{kJet, kNear, false, "GuardDestroyed", 1.27f}, Case{kJet, kFar, false, "Missed", 0.35f},
        Case{kJet, kFar, true, "GuardDestroyed", 1.35f},
        // the turret: aim 0.15 s, flight 0.5 s
        Case{kTurret, kNear, false, "GuardDestroyed", 0.65f}, Case{kTurret, kFar, false, "Missed", 0.65f},
        Case{kTurret, kFar, true, "GuardDestroyed", 0.65f},
        // the hole: 0.1 s wait, 0.25 s slide, 0.5 s pull
        Case{kHole, kNear, false, "GuardDestroyed", 0.85f}, Case{kHole, kFar, false, "Missed", 0.35f},
        Case{kHole, kFar, true, "GuardDestroyed", 0.85f},
        // the falling object kills only when every shot kills
        Case{kDrop, kNear, false, "Missed", 0.35f}, Case{kDrop, kNear, true, "GuardDestroyed", 0.35f},
        // the saucer cannot miss
        Case{kSaucer, kFar, false, "GuardDestroyed", 1.05f}),
    [](const auto& info) { return std::to_string(info.index); });

// The jet's kill waits for the 1 s charring: the guard darkens, then the explosion and the report.
TEST_F(WeaponWorld, JetChars_TheGuardForASecondThenExplodesIt) {
  auto* jet = static_cast<Weapon01*>(Readied(kJet, kNear));
  Fire();
  Seconds(0.3f);
  EXPECT_TRUE(happenings.empty()) << "reported before the charring";
  EXPECT_EQ(guard->Rigidbody()->constraints(), engine::RigidbodyConstraints::FreezeAll);
  Seconds(1.1f);
  ASSERT_EQ(happenings.size(), 1u);
  const engine::Color charred = guard->BodyMeshRenderer()->sharedMaterial()->color();
  EXPECT_NEAR(charred.x, 0.12f, 0.01f);
  EXPECT_EQ(guard->Rigidbody()->constraints(), engine::RigidbodyConstraints::None);
  EXPECT_FALSE(guard->GetComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(jet->m_Overhead) << "the indicator goes with the kill";
  EXPECT_FALSE(jet->m_Collider->enabled());
  EXPECT_FALSE(jet->m_Pinlight->activeSelf());
  EXPECT_NEAR(jet->m_Collider->size().z, 2 + 15, 1e-4f) << "the box is lengthened by 15 once";
}

// A guard stepping into the jet at 0.34 s is killed by the stop at 0.35 s, not 0.25 s later.
TEST_F(WeaponWorld, JetCatchesAGuardEnteringJustBeforeItStops) {
  Readied(kJet, kFar);
  Fire();
  while (engine::Time::realtimeSinceStartup() - firedAt < 0.33f) Frame();
  guard->Rigidbody()->SetPosition(kNear);
  guard->transform()->SetPosition(kNear);
  Seconds(1.6f);
  ASSERT_EQ(happenings.size(), 1u);
  EXPECT_EQ(happenings[0].what, "GuardDestroyed");
  EXPECT_NEAR(happenings[0].at, 1.35f, kSlack);
}

// The marker is shown when readied only with IsIndicatorEnabled; the overhead indicator always,
// three units above the guard.
TEST_F(WeaponWorld, IndicatorSwitchShowsOrHidesTheMarkerButNeverTheOverhead) {
  for (const char* path : {kJet, kTurret, kHole})
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(std::string(path) + (enabled ? " enabled" : " disabled"));
      config.GameCalibration.IsIndicatorEnabled = enabled;
      Guard* g = AddGuard(kNear);
      DestroyerPlayer* weapon = AddSpawner(path, Vector3(4, 0, 0))->DestroyerPlayer.Get();
      ASSERT_TRUE(weapon);
      GameObject* marker = nullptr;
      if (auto* w = dynamic_cast<Weapon01*>(weapon)) marker = w->m_AOE.Get();
      if (auto* w = dynamic_cast<Weapon02*>(weapon)) marker = w->m_AOE.Get();
      if (auto* w = dynamic_cast<Weapon03*>(weapon)) marker = w->m_AOE.Get();
      ASSERT_TRUE(marker);
      weapon->PrePlayDestroyer(g);
      EXPECT_EQ(marker->activeSelf(), enabled);
      ASSERT_TRUE(weapon->m_Overhead);
      EXPECT_EQ(weapon->m_Overhead->transform()->parent(), g->transform());
      EXPECT_EQ(weapon->m_Overhead->transform()->localPosition(), Vector3(0, 3, 0));
    }
}

// The markers settle at their resting sizes: the jet's strip at 5 x 1 x 1, the turret's ring at
// reach / 1.3 (about 5 in a small level, 6.54 in a large one).
TEST_F(WeaponWorld, MarkersSettleAtTheirRestingScale) {
  struct Row {
    const char* weapon;
    bool large;
    Vector3 scale;
  };
  for (const Row& r : {Row{kJet, false, {5, 1, 1}}, Row{kTurret, false, {5, 1, 5}}, Row{kTurret, true, {6.538f, 1, 6.538f}}}) {
    SCOPED_TRACE(r.weapon);
    SetLarge(r.large);
    Guard* g = AddGuard(kFar);
    DestroyerPlayer* weapon = AddSpawner(r.weapon, Vector3(4, 0, 0))->DestroyerPlayer.Get();
    weapon->PrePlayDestroyer(g);
    Seconds(0.5f);
    GameObject* marker = dynamic_cast<Weapon01*>(weapon) ? static_cast<Weapon01*>(weapon)->m_AOE.Get()
                                                          : static_cast<Weapon02*>(weapon)->m_AOE.Get();
    const Vector3 s = marker->transform()->localScale();
    EXPECT_NEAR(s.x, r.scale.x, 0.01f);
    EXPECT_NEAR(s.z, r.scale.z, 0.01f);
  }
}

// A failure while readied puts out the overhead indicator of the jet, the falling object and
// the saucer; the turret and the hole keep theirs.
TEST_F(WeaponWorld, AFailureWhileReadiedHidesTheOverheadOfSomeWeapons) {
  config.GameCalibration.FallingObjectPrefabs = {Load(kDrop)};
  struct Row {
    const char* weapon;
    bool keeps;
  };
  std::vector<std::pair<DestroyerPlayer*, bool>> weapons;
  for (const Row& r : {Row{kJet, false}, Row{kTurret, true}, Row{kHole, true}, Row{kDrop, false}, Row{kSaucer, false}}) {
    Guard* g = AddGuard(Vector3(0, 0, float(weapons.size()) * 3));
    DestroyerPlayer* weapon = AddSpawner(r.weapon, Vector3(4, 0, float(weapons.size()) * 3))->DestroyerPlayer.Get();
    ASSERT_TRUE(weapon) << r.weapon;
    weapon->PrePlayDestroyer(g);
    weapons.emplace_back(weapon, r.keeps);
  }
  StartLevel();
  Frame();
  Game().GameOver(GameOverType::DEFAULT);
  for (auto [weapon, keeps] : weapons) EXPECT_EQ(weapon->m_Overhead->activeSelf(), keeps) << weapon->gameObject()->name();
}

// Destroying the level during a kill cancels what is left of it: no explosion, no report.
TEST_F(WeaponWorld, DestroyingTheLevelMidSequenceCancelsTheFinishingStep) {
  for (const char* path : {kJet, kHole, kTurret}) {
    SCOPED_TRACE(path);
    DestroyerPlayer* weapon = Readied(path, kNear);
    ASSERT_TRUE(weapon);
    Fire();
    Seconds(0.5f);
    engine::Destroy(level);
    Seconds(1.5f);
    EXPECT_TRUE(happenings.empty());
    EXPECT_EQ(engine::Tween::ActiveCount(), 0);
    Fresh();
  }
}

// A module pairs its guards with its spawners in order: each tap readies and fires the next pair.
TEST_F(WeaponWorld, AModuleWithTwoGuardsFiresItsWeaponsInOrder) {
  std::vector<std::pair<std::string, Guard*>> fired;
  DestroyerPlayer::OnWeaponFired.AddCallback(this, [&](DestroyerPlayer* w, Guard* g) { fired.emplace_back(w->gameObject()->name(), g); });
  Guard* first = AddGuard(Vector3(0, 0, 0));
  Guard* second = AddGuard(Vector3(0, 0, 20));
  DestroyerPlayer* saucer = AddSpawner(kSaucer, Vector3(4, 0, 0))->DestroyerPlayer.Get();
  DestroyerPlayer* hole = AddSpawner(kHole, Vector3(4, 0, 20))->DestroyerPlayer.Get();
  StartLevel();
  module->PrePlayDestroyer();
  EXPECT_EQ(saucer->m_PatrolTarget.Get(), first);
  EXPECT_FALSE(hole->m_PatrolTarget);
  Fire();
  Seconds(1.5f);
  module->PrePlayDestroyer();
  EXPECT_EQ(hole->m_PatrolTarget.Get(), second);
  Seconds(0.1f);
  Fire();
  Seconds(1.5f);
  module->DestroyGuard();  // a third tap has no pair left
  Seconds(0.5f);
  DestroyerPlayer::OnWeaponFired.RemoveOwner(this);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0], std::make_pair(std::string("Weapon05"), first));
  EXPECT_EQ(fired[1], std::make_pair(std::string("Weapon03"), second));
  ASSERT_EQ(happenings.size(), 2u);
  EXPECT_EQ(happenings[0].what, "GuardDestroyed");
  EXPECT_EQ(happenings[1].what, "GuardDestroyed");
}

// A spawner whose list is empty places nothing, and the module's calls pass it by.
TEST_F(WeaponWorld, AnEmptyWeaponListLeavesTheSpawnerEmptyAndTheModuleSafe) {
  AddGuard(kNear);
  WeaponSpawner* spawner = AddSpawner(nullptr, Vector3(4, 0, 0));
  EXPECT_FALSE(spawner->m_Weapon);
  EXPECT_FALSE(spawner->DestroyerPlayer);
  StartLevel();
  module->PrePlayDestroyer();
  Fire();
  Seconds(2);
  EXPECT_TRUE(happenings.empty());
  EXPECT_EQ(module->m_CurrentGuardIndex, 1);
}

// A missing hole opens where the guard last left its volume, or at the world origin when the
// guard was never seen leaving it; it closes a second after opening.
TEST_F(WeaponWorld, HoleMissOpensWhereTheGuardLastLeftTheVolume) {
  for (bool leaves : {true, false}) {
    SCOPED_TRACE(leaves ? "left the volume" : "never inside");
    const Vector3 start = leaves ? Vector3(1, 0, 2) : kFar;
    auto* hole = static_cast<Weapon03*>(Readied(kHole, start));
    EXPECT_EQ(hole->m_HitMobs, leaves);
    guard->transform()->SetPosition(kFar);
    Seconds(0.1f);
    EXPECT_FALSE(hole->m_HitMobs);
    const Vector3 expected = leaves ? Vector3(1, 0, 2) : Vector3(0, 0, 0);
    EXPECT_NEAR(hole->m_LastPosition.x, expected.x, 1e-3f);
    EXPECT_NEAR(hole->m_LastPosition.z, expected.z, 1e-3f);
    Fire();
    Seconds(0.4f);
    EXPECT_NEAR(hole->m_Hole->transform()->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(hole->m_Hole->transform()->position().z, expected.z, 1e-3f);
    ASSERT_EQ(happenings.size(), 1u);
    EXPECT_EQ(happenings[0].what, "Missed");
    Seconds(1.5f);
    EXPECT_FALSE(hole->m_Hole->activeSelf());
    Fresh();
  }
}

// The turret takes its decision at the moment of firing: a guard leaving afterwards still dies.
TEST_F(WeaponWorld, TurretDecidesAtTheMomentOfFiring) {
  Readied(kTurret, kNear);
  Fire();
  guard->transform()->SetPosition(kFar);
  Seconds(1.0f);
  ASSERT_EQ(happenings.size(), 1u);
  EXPECT_EQ(happenings[0].what, "GuardDestroyed");
}

}  // namespace
}  // namespace testweapons

namespace testweapons {
namespace {
// The saucer comes down over the guard, lifts it shrinking into its body, and flies off.
TEST_F(WeaponWorld, SaucerLiftsTheShrinkingGuardIntoItselfThenLeaves) {
  auto* saucer = static_cast<Weapon05*>(Readied(kSaucer, kFar));
  EXPECT_FALSE(saucer->m_UFOSaucer->activeSelf()) << "hidden until fired";
  Fire();
  Seconds(0.56f);
  EXPECT_NEAR(saucer->m_UFO->transform()->position().x, kFar.x, 1e-3f);
  EXPECT_NEAR(saucer->m_UFO->transform()->position().z, kFar.z, 1e-3f);
  Seconds(0.3f);
  const Vector3 lifted = guard->transform()->position();
  EXPECT_GT(lifted.y, 0.5f) << "on its way up";
  EXPECT_LT(guard->transform()->localScale().x, 0.9f);
  Seconds(0.3f);
  EXPECT_FALSE(guard->gameObject()->activeSelf());
  Seconds(4.0f);
  EXPECT_FALSE(saucer->m_UFO->activeSelf()) << "gone after its departure";
}
}  // namespace
}  // namespace testweapons
