// The designed attack modules with the weapons the calibration ships: whichever entry a spawner
// draws, and wherever the module's guard is on its round when the player fires, the guard dies.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/data/Instantiate.h"
#include "tests/weapons/WeaponWorld.h"

namespace testweapons {
namespace {

TEST_F(WeaponWorld, EveryShippedWeaponKillsTheGuardOfItsDesignedModule) {
  const GameCalibration shipped = config.GameCalibration;
  struct Module {
    const char* path;
    bool dynamic;
  };
  for (const Module& m : {Module{"templates/modules/attack_walker.json", false}, Module{"templates/modules/attack_sweeper.json", true}}) {
    const std::vector<WeaponData>& list = m.dynamic ? shipped.DynamicWeapons : shipped.StaticWeapons;
    ASSERT_FALSE(list.empty()) << m.path;
    for (const WeaponData& entry : list)
      for (float patrolled : {0.2f, 1.5f, 2.9f, 4.4f}) {
        SCOPED_TRACE(fmt::format("{} with {} after {} s", m.path, entry.Description, patrolled));
        (m.dynamic ? config.GameCalibration.DynamicWeapons : config.GameCalibration.StaticWeapons) = {entry};
        GameObject* built = engine::Instantiate(Load(m.path), level->transform());
        ASSERT_TRUE(built);
        auto* designed = built->GetComponent<ModuleModifier>();
        designed->m_PatrolMovements = designed->ModuleDatas[0].Guards;
        designed->m_Destroyer = designed->ModuleDatas[0].Destroyers;
        StartLevel();
        Seconds(patrolled);
        designed->PrePlayDestroyer();
        Seconds(0.1f);
        firedAt = engine::Time::realtimeSinceStartup();
        designed->DestroyGuard();
        Seconds(2.0f);
        ASSERT_EQ(happenings.size(), 1u);
        EXPECT_EQ(happenings[0].what, "GuardDestroyed");
        Fresh();
      }
  }
}

}  // namespace
}  // namespace testweapons
