// Attack areas beside their nodes: the zone effect and the switch one unit along the local x
// axis, consumed by the first weapon fired while the player stands in them, and only then.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/AttackArea.h"
#include "tests/weapons/WeaponWorld.h"
#include "weapons/WeaponToggle.h"

namespace testweapons {
namespace {

class AttackAreaTest : public WeaponWorld {
 protected:
  AttackArea* Area(const Vector3& at, float yaw = 0, engine::Template* zone = nullptr) {
    GameObject* node = GameObject::Create("Attack", module->transform());
    node->transform()->SetPosition(at);
    node->transform()->SetEulerAngles(Vector3(0, yaw, 0));
    auto* trigger = node->AddComponent<engine::CapsuleCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(1.2f);
    auto* area = node->AddComponent<AttackArea>();
    area->m_ZoneEffect = zone;
    return area;
  }
  static bool ZoneShown(const AttackArea* area) { return area->m_ParticleSystem->gameObject()->activeSelf(); }
};

TEST_F(AttackAreaTest, PlacesTheZoneEffectAndTheSwitchOneUnitAlongItsLocalX) {
  AttackArea* configured = Area(Vector3(0, 0, 0), 90);
  engine::Template* own = Load("templates/player/dust.json");
  AttackArea* given = Area(Vector3(0, 0, 10), 0, own);
  Frame();
  for (AttackArea* area : {configured, given}) {
    ASSERT_TRUE(area->m_WeaponToggle);
    ASSERT_TRUE(area->m_ParticleSystem);
    EXPECT_EQ(area->m_ZoneToggle, config.GameCalibration.AttackeZoneTogglePrefab);
    EXPECT_EQ(area->m_WeaponToggle->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(area->m_ParticleSystem->transform()->localPosition(), Vector3(1, 0, 0));
  }
  EXPECT_EQ(configured->m_ZoneEffect, config.GameCalibration.AttackZoneEffectPrefab);
  EXPECT_EQ(given->m_ZoneEffect, own);
  EXPECT_EQ(given->m_ParticleSystem->gameObject()->name(), "Dust");
  // turned a quarter to the right, the area's local x is the world's -z
  const Vector3 beside = configured->GetSwitchPos();
  EXPECT_NEAR(beside.x, 0, 1e-4f);
  EXPECT_NEAR(beside.z, -1, 1e-4f);
  EXPECT_NEAR(configured->m_WeaponToggle->transform()->position().z, -1, 1e-4f);
}

TEST_F(AttackAreaTest, OnlyTheAreaThePlayerStandsInIsConsumedAndOnlyOnce) {
  AttackArea* here = Area(Vector3(0, 0, 0));
  AttackArea* there = Area(Vector3(0, 0, 20));
  GameObject* player = PlayerBody(Vector3(0, 0.5f, 0));
  Frame();
  Frame();
  EXPECT_TRUE(here->m_Touched);
  EXPECT_FALSE(there->m_Touched);
  Game().AttackGuard(nullptr);
  EXPECT_TRUE(here->WeaponUsed);
  EXPECT_FALSE(ZoneShown(here));
  EXPECT_TRUE(here->m_WeaponToggle->m_Used);
  EXPECT_FALSE(there->WeaponUsed);
  EXPECT_TRUE(ZoneShown(there));
  EXPECT_FALSE(there->m_WeaponToggle->m_Used);

  // leaving clears the flag; walking into the used area does not set it again
  player->transform()->SetPosition(Vector3(0, 0.5f, 10));
  Frame();
  Frame();
  EXPECT_FALSE(here->m_Touched);
  player->transform()->SetPosition(Vector3(0, 0.5f, 0));
  Frame();
  Frame();
  EXPECT_FALSE(here->m_Touched);
  Game().AttackGuard(nullptr);
  EXPECT_FALSE(there->WeaponUsed) << "a later attack reaches only the area the player stands in";

  player->transform()->SetPosition(Vector3(0, 0.5f, 20));
  Frame();
  Frame();
  Game().AttackGuard(nullptr);
  EXPECT_TRUE(there->WeaponUsed);
}

// Thrown, the handle jumps back to -0.95 and slides home in 0.25 s while the lamp greys.
TEST_F(AttackAreaTest, ThrowingTheSwitchSlidesTheHandleHomeAndGreysTheLamp) {
  AttackArea* area = Area(Vector3(0, 0, 0));
  Frame();
  WeaponToggle* toggle = area->m_WeaponToggle.Get();
  engine::Transform* handle = toggle->m_Toggle->transform();
  const float home = handle->localPosition().x;
  toggle->TurnOn();
  Frame();
  EXPECT_LT(handle->localPosition().x, home - 0.5f);
  Seconds(0.3f);
  EXPECT_NEAR(handle->localPosition().x, home, 1e-4f);
  const engine::Color lamp = toggle->m_Mesh->sharedMaterial()->color();
  EXPECT_NEAR(lamp.x, 0.54f, 1e-3f);
  EXPECT_NEAR(lamp.y, 0.54f, 1e-3f);
  EXPECT_TRUE(toggle->m_Used);
}

}  // namespace
}  // namespace testweapons
